/*
 * Turns a rule set's XML into a RuleTable and extracts text from pages with compiled patterns.
 * ImportXML appends "bezeichnung" and "url" from the root's first child, then "eingrenzung" from
 * the first item's "wert", then each later item's "name"/"wert" pair, in document order. GetItem
 * and narrowed compile the pattern on every call and take one numbered piece of the text. The
 * cursor overload hands its cursor to CompiledPattern::piece.
 */
#include "import/RuleParser.h"

#include "import/CompiledPattern.h"

#include <QXmlStreamReader>

QString RuleParser::errorSeveralCaptures()
{
    return QStringLiteral("FEHLER: Mehrere {%}: Es ist nur ein zu extrahierender Text pro Item erlaubt!");
}

QString RuleParser::errorNoCapture()
{
    return QStringLiteral(
        "FEHLER: Es muss genau ein Platzhalter {%} f\u00fcr den zu extrahierenden Text angegeben werden!");
}

QString RuleParser::trimmed(QStringView text)
{
    return CompiledPattern::trimmed(text).toString();
}

Result<RuleTable> RuleParser::ImportXML(const QString& xml) const
{
    RuleTable table;
    QXmlStreamReader reader(xml);
    // Counts the open elements: 1 is the root, 2 the rule set, 3 its items; deeper elements are
    // never read.
    int depth = 0;
    bool haveRuleSet = false;
    bool insideRuleSet = false;
    bool haveNarrowing = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (depth == 2 && !haveRuleSet) {
                // Only the root's first child is the rule set; a second one is ignored.
                haveRuleSet = true;
                insideRuleSet = true;
                // An absent attribute reads as an empty string, so the key is still appended.
                table.append(QStringLiteral("bezeichnung"), attributes.value(QLatin1String("bezeichnung")).toString());
                table.append(QStringLiteral("url"), attributes.value(QLatin1String("url")).toString());
            } else if (depth == 3 && insideRuleSet) {
                // The first item is the narrowing whatever its name attribute says; only the items
                // after it are keyed by "name".
                if (!haveNarrowing) {
                    haveNarrowing = true;
                    table.append(QStringLiteral("eingrenzung"), attributes.value(QLatin1String("wert")).toString());
                } else {
                    table.append(attributes.value(QLatin1String("name")).toString(),
                                 attributes.value(QLatin1String("wert")).toString());
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing the rule set ends item reading; since haveRuleSet stays true, the items of a
            // second rule set at depth 3 are skipped too.
            if (depth == 2)
                insideRuleSet = false;
            --depth;
        }
    }
    // A malformed document fails with the reader's own text and no failure kind, even if a rule
    // set was read before the error.
    if (reader.hasError())
        return Failed{reader.errorString()};
    if (!haveRuleSet)
        return Failed{QStringLiteral("Regelsatz fehlt"), Failure::Missing};
    // A rule set without items has no narrowing: the whole page is the area, and there is nothing to extract.
    if (!haveNarrowing)
        table.append(QStringLiteral("eingrenzung"), QString());
    return {std::move(table)};
}

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence) const
{
    return getItem(pattern, text, occurrence, nullptr);
}

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor& cursor) const
{
    return getItem(pattern, text, occurrence, &cursor);
}

Result<QStringView> RuleParser::narrowed(const QString& pattern, QStringView text) const
{
    // Occurrence 1 and no cursor: the first piece the pattern yields, kept as a view into `text`.
    return CompiledPattern::compile(pattern).piece(text, 1, nullptr);
}

QString RuleParser::getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const
{
    return CompiledPattern::textOf(CompiledPattern::compile(pattern).piece(text, occurrence, cursor));
}
