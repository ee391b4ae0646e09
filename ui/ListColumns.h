#pragma once

#include "ui/ItemRoles.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QAbstractItemView;

// A column's heading and width as a list model writes them down, for a table of its columns: the heading under
// Qt::DisplayRole, the width (pixels, or "*" for a column that takes what the others leave) under
// ItemRoles::WidthRole.
struct ColumnLook
{
    const char16_t* heading;
    const char16_t* width;

    // What the column's heading gives under `role`; nothing under any other role.
    QVariant header(int role) const
    {
        if (role == Qt::DisplayRole)
            return QString::fromUtf16(heading);
        if (role == ItemRoles::WidthRole)
            return QString::fromUtf16(width);
        return {};
    }
};

// The widths of a list's columns, fitted to the list's width. The list's model names each column's width as its
// heading data under `ItemRoles::WidthRole`: pixels, or "*" for the columns that share what the others leave. The
// model's columns and headings are the list's; nothing here counts them.
class ListColumns : public QObject
{
    Q_OBJECT
public:
    // Pixel widths for `available` pixels: "*" columns share the rest equally (the first ones take a pixel left over),
    // never below 0. Where the fixed columns fit but leave the "*" columns less than `shareMinimum` each, the widest
    // fixed column gives up what they lack, as far as it keeps `shareMinimum` itself. Blanks around the items are
    // ignored.
    static QList<int> widths(const QString& notation, int available, int shareMinimum = 0);

    // Keeps the widths the list's model names fitted to the list's width from now on, also after its model resets.
    // A tree's columns are those of its heading row, a table's those of its horizontal headings. On a list narrower
    // than its design the "*" columns keep room for their headings as long as the widest fixed column can spare it.
    static void fitWidths(QAbstractItemView* list);
    // The same for a list whose column widths the user may drag. The list has no horizontal scroll bar, so its
    // columns always fill its width and every column stays in view: the widths the user has set stay (also after a
    // model reset and on a larger list), and the "*" columns take what the others leave, none below
    // `shareMinimum`. A column being widened takes its room from the "*" columns, never from another width the
    // user has set, and stops where they would go below what they keep; on a list too small for all of it, the
    // columns the user widened give back their extra width for the time being. A drag that widens a column never
    // narrows it, nor takes back a width set on it earlier: every width the user set comes back once the list has
    // room again. Of the "*" columns, the one the user widened last keeps his width as far as the others keep their
    // minimum.
    static void fitAdjustableWidths(QAbstractItemView* list, int shareMinimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ListColumns(QAbstractItemView* list);
    static ListColumns* of(QAbstractItemView* list);
    void fit();
    // The adjustable widths: `dragged` is a column the user is dragging from the width `before`, -1 for none.
    void fitAdjustable(int dragged, int before);
    void userResized(int column, int before, int width);

    QAbstractItemView* m_list;
    QWidget* m_viewport;
    bool m_adjustable = false;
    int m_shareMinimum = 0;
    // The width the user has dragged each column to; 0 where he has not.
    QList<int> m_chosen;
    // The headings the user drags, and the widths he had set when he last pressed on them.
    QWidget* m_headings = nullptr;
    QList<int> m_chosenAtPress;
    // Of the "*" columns, the one the user widened last, -1 for none: the others give way first.
    int m_held = -1;
    bool m_fitting = false;
};
