#include "import/PersonNames.h"

#include <QRegularExpression>

namespace PersonNames {

namespace {

// Unicode's default-ignorable code points (DerivedCoreProperties.txt, Default_Ignorable_Code_Point): characters a
// text shows as nothing, whatever their category: besides the format characters, the combining grapheme joiner,
// variation selectors, the Hangul fillers, Khmer inherent vowels, Mongolian variation selectors, and the code points
// kept free for more of them.
constexpr char32_t kIgnorable[][2] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool isIgnorable(char32_t code)
{
    for (const auto& range : kIgnorable)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

// White space, and what shows as an empty space without being white space: the blank braille cell.
bool showsAsBlank(char32_t code)
{
    return QChar::isSpace(code) || code == 0x2800;
}

} // namespace

QString cleaned(const QString& name)
{
    QString kept;
    kept.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name.at(i).unicode();
        qsizetype units = 1;
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            units = 2;
        }
        const QChar::Category category = QChar::category(code);
        // A control character parts two words as the line feed or tab among them does; what shows as nothing
        // (format characters, the other default-ignorable ones) goes, and so does half of a character (a surrogate
        // without its other half).
        if (showsAsBlank(code) || category == QChar::Other_Control)
            kept += u' ';
        else if (category != QChar::Other_Format && category != QChar::Other_Surrogate && !isIgnorable(code))
            kept += name.mid(i, units);
        i += units - 1;
    }
    return kept.normalized(QString::NormalizationForm_C).simplified();
}

bool isPlaceholder(const QString& name)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(^\s*(?:N\s*\.?\s*N\s*\.?[\s,]*)+$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    return !name.trimmed().isEmpty() && placeholder.match(name).hasMatch();
}

QString withPlaceholderJersey(const QString& name, const QString& jersey)
{
    const QString mark = jersey.trimmed();
    if (mark.isEmpty() || !isPlaceholder(name))
        return name;
    const bool number = mark.at(0).isDigit();
    return name.trimmed() + (number ? QStringLiteral(" (Nr. ") : QStringLiteral(" (")) + mark + u')';
}

} // namespace PersonNames
