/*
 * Reads numbers from page texts one character at a time, counting only the ASCII digits 0 to 9, so
 * any other digit or sign ends a number. Values are clamped to the range of qint64 and never wrap,
 * whatever the length of the digit run.
 */
#include "import/TextValue.h"

#include <limits>

namespace TextValue {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

qint64 valueOf(QStringView text)
{
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - u'0';
        // Checked before the multiplication: when value * 10 + digit would pass the maximum, the
        // value stays at the maximum, so "99999999999999999999" gives 9223372036854775807.
        value = value > (maximum - digit) / 10 ? maximum : value * 10 + digit;
    }
    // Whatever follows (a decimal point and its fraction, or any other text) does not change the whole part.
    return negative ? -value : value;
}

bool isDigits(QStringView text)
{
    return !text.isEmpty() && leadingDigits(text) == text.size();
}

bool isNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isAsciiDigit(text[i]))
            digit = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A sign or a point without any digit, such as "-" or ".", is no number; "5." and ".5" are.
    return digit;
}

qsizetype leadingDigits(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && isAsciiDigit(text[count]))
        ++count;
    return count;
}

qint64 minus(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_sub_overflow(a, b, &result))
        return result;
    // Subtracting a positive b can only overflow downward, so the result clamps to the minimum;
    // otherwise it clamps to the maximum.
    return b > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace TextValue
