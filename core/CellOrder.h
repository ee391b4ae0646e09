#pragma once

#include <QString>

// How the team list orders two cells: as text without regard to letter case, or by the number each cell starts with.
// (The team window's lists sort by their models' typed values instead: ListSorter.)
namespace CellOrder {

// The number a text starts with: leading blanks skipped, sign and decimal point allowed, 0 when there is none.
double leadingNumber(const QString& text);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(const QString& a, const QString& b, bool numeric);

} // namespace CellOrder
