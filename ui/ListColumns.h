#pragma once

#include "ui/ItemRoles.h"

#include <QList>
#include <QObject>
#include <QString>

class QAbstractItemView;
class QHeaderView;

// The widths of a team-window list's columns, fitted to the list's width. The list's model names each column's width
// as its heading data under `ItemRoles::WidthRole`: pixels, or "*" for the columns that share what the others leave.
// The model's columns and headings are the list's; nothing here counts them.
class ListColumns : public QObject
{
    Q_OBJECT
public:
    // Pixel widths for `available` pixels: "*" columns share the rest equally (the first ones take a pixel left over),
    // never below 0. Blanks around the items are ignored.
    static QList<int> widths(const QString& notation, int available);

    // Keeps the widths the list's model names fitted to the list's width from now on, also after its model resets.
    // A tree's columns are those of its heading row, a table's those of its horizontal headings.
    static void fitWidths(QAbstractItemView* list);
    // Fixed column widths in pixels, set once; 0 marks a column that shares the width left over.
    static void setFixedWidths(QHeaderView* header, const QList<int>& widths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ListColumns(QAbstractItemView* list);
    void fit();

    QAbstractItemView* m_list;
    QWidget* m_viewport;
};
