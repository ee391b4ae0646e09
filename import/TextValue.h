#pragma once

#include <QString>
#include <QStringView>

// Numbers read out of page texts. The portals' figures arrive as text; every reader takes "the number a text
// begins with" the same way, so they live here once. All results saturate at the limits of qint64: page texts are
// outside the program and may hold digit runs of any length.
namespace TextValue {

// The value of the number at the start of `text`: an optional sign, digits and an optional decimal point, the
// fraction cut off toward zero; 0 when the text does not begin with a number. No white space is skipped.
qint64 valueOf(QStringView text);

// True when `text` is a non-empty run of the digits 0 to 9 and nothing else.
bool isDigits(QStringView text);

// True when the whole of `text` reads as a decimal number: an optional sign, digits with at most one decimal point,
// at least one digit.
bool isNumber(QStringView text);

// The number of digits 0 to 9 at the start of `text`.
qsizetype leadingDigits(QStringView text);

// a - b without overflow (clamped to the limits of qint64).
qint64 minus(qint64 a, qint64 b);

} // namespace TextValue
