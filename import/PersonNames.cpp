#include "import/PersonNames.h"

#include <QRegularExpression>

namespace PersonNames {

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
