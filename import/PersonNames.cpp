#include "import/PersonNames.h"

#include <QRegularExpression>

namespace PersonNames {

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
        // A line feed or a tab between two words still parts them; every other control or format character goes.
        if (QChar::isSpace(code))
            kept += u' ';
        else if (QChar::category(code) != QChar::Other_Control && QChar::category(code) != QChar::Other_Format)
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
