// Fuzzes the rule engine: ImportXML on arbitrary documents, and GetItem with arbitrary patterns, texts and
// occurrence numbers, with and without the cursor that carries a search across rounds.
//
// Input: one byte for the occurrence, then document, pattern and text separated by NUL bytes (missing parts are
// empty). The items of a document that reads are applied to the text as the page reader does, round by round.
#include "import/RuleParser.h"
#include "import/RuleRounds.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

bool hasOuterWhiteSpace(const QString& value)
{
    auto ws = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    return !value.isEmpty() && (ws(value.front()) || ws(value.back()));
}

bool isWholeText(const QString& pattern)
{
    return pattern.isEmpty() || pattern == QStringLiteral("{%}") || pattern == QStringLiteral("{*}{%}") ||
           pattern == QStringLiteral("{%}{*}");
}

// The cursor must never change a value, whatever order the occurrences are asked in.
void checkPattern(const RuleParser& parser, const QString& pattern, const QString& text, qint64 first)
{
    RuleParser::Cursor cursor;
    const qint64 occurrences[] = {first, 1, 2, 3, first, 2, 7, 1};
    for (qint64 n : occurrences) {
        const QString plain = parser.GetItem(pattern, text, n);
        const QString withCursor = parser.GetItem(pattern, text, n, cursor);
        if (plain != withCursor)
            std::abort();
        if (!isWholeText(pattern) && hasOuterWhiteSpace(plain))
            std::abort();
        if (isWholeText(pattern) && plain != text)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QList<QByteArray> parts = input.split('\0');
    const QString xml = QString::fromUtf8(parts.value(0));
    const QString pattern = QString::fromUtf8(parts.value(1));
    const QString text = QString::fromUtf8(parts.value(2));
    // Mostly small occurrences, now and then the extremes.
    const uint8_t selector = data[0];
    qint64 occurrence = qint64(selector % 16) - 2;
    if (selector == 0xff)
        occurrence = std::numeric_limits<qint64>::max();
    else if (selector == 0xfe)
        occurrence = std::numeric_limits<qint64>::min();

    const RuleParser parser;
    checkPattern(parser, pattern, text, occurrence);

    const Result<RuleTable> read = parser.ImportXML(xml);
    if (read.ok()) {
        const RuleTable& table = read.value;
        if (table.size() < 3)
            std::abort();
        const QString area = parser.GetItem(table.value(QStringLiteral("eingrenzung")), text, 1);
        const QList<RuleTable::Entry> items = table.items();
        QList<RuleParser::Cursor> cursors(items.size());
        QStringList patterns;
        for (const RuleTable::Entry& item : items)
            patterns.append(item.second);
        // The shared index, now and then with so few places that it runs full and searches the rest without it.
        RuleRounds rounds(patterns, area, selector % 3 == 0 ? qsizetype(selector % 7) + 1 : RuleRounds::kMaxPlaces);
        // The rounds, as the page reader runs them, bounded for speed.
        for (qint64 round = 1; round <= 50 && !items.isEmpty(); ++round) {
            bool last = false;
            for (qsizetype p = 0; p < items.size(); ++p) {
                const QString value = parser.GetItem(items.at(p).second, area, round, cursors[p]);
                if (value != parser.GetItem(items.at(p).second, area, round))
                    std::abort();
                if (rounds.value(p, round) != value)
                    std::abort();
                last = last || value.isEmpty();
            }
            if (last)
                break;
        }
    } else if (read.failedWith(Failure::Missing) != (read.error == QStringLiteral("Regelsatz fehlt"))) {
        // A document without a rule set is told from a broken one by the failure's kind alone.
        std::abort();
    }
    return 0;
}
