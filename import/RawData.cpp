/*
 * Splits the rule engine's result text at its "---" separators, takes the text before the first
 * one, and strips an item's name from its values.
 */
#include "import/RawData.h"

namespace {

QString separator()
{
    return QStringLiteral("---");
}

} // namespace

namespace RawData {

QStringList blocks(const QString& raw)
{
    return raw.split(separator());
}

QString firstBlock(const QString& raw)
{
    return raw.section(separator(), 0, 0);
}

QString withoutName(const QString& raw, const QString& name)
{
    QString text = raw;
    // QString::remove takes out every match, so a value that itself contains "name: " loses that
    // text too.
    text.remove(name + QStringLiteral(": "));
    return text;
}

} // namespace RawData
