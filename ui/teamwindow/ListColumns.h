#pragma once

#include "core/Portal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QHeaderView;
class QTreeWidget;

// The column sets of the team window's lists by portal, as data, and the widths in the list notation: comma-separated
// pixel widths with "*" for the columns that share what the others leave. SIS-Handball (and `Portal::None`)
// shows the full sets; a portal that reports only one kind of penalty (PortalTraits::penaltiesApart false:
// Handball4All, nuLiga) gets sets that end in "Strafen".
class ListColumns : public QObject
{
    Q_OBJECT
public:
    struct Set
    {
        QStringList headings;
        QString widths;
    };

    static Set lbOffizielle(Portal portal);
    static Set lbErgebnisse(Portal portal);

    // Pixel widths for `available` pixels: "*" columns share the rest equally (the first ones take a pixel left over),
    // never below 0. Blanks around the items are ignored.
    static QList<int> widths(const QString& notation, int available);

    // Gives `list` the set's columns and headings and keeps the widths fitted to the list's width from now on.
    static void apply(QTreeWidget* list, const Set& set);
    // Keeps the widths of `notation` fitted to the list's width (the list's own columns and headings stay).
    static void fitWidths(QTreeWidget* list, const QString& notation);
    // Fixed column widths in pixels, set once; 0 marks a column that shares the width left over.
    static void setFixedWidths(QHeaderView* header, const QList<int>& widths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListColumns(QTreeWidget* list, const QString& notation);
    void fit();

    QTreeWidget* m_list;
    QWidget* m_viewport;
    QString m_notation;
};
