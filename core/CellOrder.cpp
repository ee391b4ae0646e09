/*
 * Compares team list cells either as text ignoring letter case or by the number each cell begins
 * with.
 */
#include "core/CellOrder.h"

#include <QRegularExpression>

namespace CellOrder {

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

int compare(const QString& a, const QString& b, bool numeric)
{
    if (!numeric)
        return QString::compare(a, b, Qt::CaseInsensitive);
    const double x = leadingNumber(a);
    const double y = leadingNumber(b);
    // A text without a leading number counts as 0, so "12 Tore" against "x" gives 12 > 0, which
    // returns 1.
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace CellOrder
