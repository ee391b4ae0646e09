#pragma once

#include <QString>

// How the program's lists order two cells: as text without regard to letter case, or by the number each cell
// starts with. The team list and the team window's lists sort the same way.
namespace CellOrder {

// The number a text starts with: leading blanks skipped, sign and decimal point allowed, 0 when there is none.
double leadingNumber(const QString& text);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compare(const QString& a, const QString& b, bool numeric);

} // namespace CellOrder
