#pragma once

#include <Qt>

// The item roles the program's list models share beyond Qt's own, declared once so that a role means one thing in
// every model and view.
namespace ItemRoles {
// On a row's first cell: the id of the record the row shows (a player's or official's tSpieler id, a team's
// tMannschaft id), 0 for none. A window that writes back into a row finds it by this id, since a heading sort moves
// the rows.
constexpr int IdRole = Qt::UserRole;
// The value a cell sorts by (`ListSorter`): a number, or a text compared the German way.
constexpr int SortRole = Qt::UserRole + 1;
// In the heading data: a column's width, pixels or "*" for a share of what the other columns leave (`ListColumns`).
constexpr int WidthRole = Qt::UserRole + 2;
// The web address a cell opens, empty for none.
constexpr int LinkRole = Qt::UserRole + 3;
} // namespace ItemRoles
