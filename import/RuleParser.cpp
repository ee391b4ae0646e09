#include "import/RuleParser.h"

#include "import/LiteralIndex.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace {

const QString kCapture = QStringLiteral("{%}");
const QString kSkip = QStringLiteral("{*}");

bool isWholeTextPattern(const QString& pattern)
{
    return pattern.isEmpty() || pattern == kCapture || pattern == QStringLiteral("{*}{%}") ||
           pattern == QStringLiteral("{%}{*}");
}

// One literal of a pattern, with its number in a LiteralIndex where it has one.
struct Literal
{
    QStringView text;
    int id = -1;
};

// A pattern cut into its segments once, so the rounds over a text do not split it again each time. A segment with
// the capture keeps the literal before and after it; one without keeps its whole text in `left`.
struct CompiledPattern
{
    enum class Kind
    {
        Cut,
        WholeText,
        SeveralCaptures,
        NoCapture
    };
    struct Segment
    {
        bool capture = false;
        Literal left;
        Literal right;
    };
    Kind kind = Kind::Cut;
    QList<Segment> segments;
};

// The views point into pattern, which must outlive the result.
CompiledPattern compile(const QString& pattern)
{
    CompiledPattern compiled;
    if (isWholeTextPattern(pattern)) {
        compiled.kind = CompiledPattern::Kind::WholeText;
        return compiled;
    }
    const qsizetype capture = pattern.indexOf(kCapture);
    if (capture >= 0 && pattern.indexOf(kCapture, capture + kCapture.size()) >= 0) {
        compiled.kind = CompiledPattern::Kind::SeveralCaptures;
        return compiled;
    }
    if (capture < 0) {
        compiled.kind = CompiledPattern::Kind::NoCapture;
        return compiled;
    }
    for (const QStringView segment : QStringView(pattern).split(kSkip)) {
        CompiledPattern::Segment s;
        const qsizetype at = segment.indexOf(kCapture);
        s.capture = at >= 0;
        if (s.capture) {
            s.left.text = segment.left(at);
            s.right.text = segment.mid(at + kCapture.size());
        } else {
            s.left.text = segment;
        }
        compiled.segments.append(s);
    }
    return compiled;
}

// Searching without an index: the literal from the place on, within t.
struct PlainSearch
{
    qsizetype operator()(QStringView t, const Literal& d, qsizetype from) const { return findLiteral(t, d.text, from); }
};

// Searching with the index where the literal and the text are indexed.
struct IndexedSearch
{
    LiteralIndex& index;
    qsizetype operator()(QStringView t, const Literal& d, qsizetype from) const
    {
        if (d.id < 0 || !index.covers(t))
            return findLiteral(t, d.text, from);
        const qsizetype offset = t.data() - index.base();
        const qsizetype found = index.find(d.id, offset + std::max<qsizetype>(from, 0), offset + t.size());
        return found < 0 ? -1 : found - offset;
    }
};

// Field j of t at d: the j-th of the pieces that cutting t at every occurrence of d gives (counted from 1), or empty
// text when there are fewer. An empty d counts as not occurring, so t is its one piece.
template <typename Search> QStringView field(QStringView t, const Literal& d, qint64 j, const Search& search)
{
    if (j < 1)
        return {};
    if (d.text.isEmpty())
        return j == 1 ? t : QStringView();
    qsizetype pos = 0;
    for (qint64 k = 1; k < j; ++k) {
        const qsizetype found = search(t, d, pos);
        if (found < 0)
            return {};
        pos = found + d.text.size();
    }
    const qsizetype end = search(t, d, pos);
    return t.mid(pos, (end < 0 ? t.size() : end) - pos);
}

qint64 plusOne(qint64 n)
{
    return n == std::numeric_limits<qint64>::max() ? n : n + 1;
}

// The value of a cutting pattern in text for the given occurrence, untrimmed. The first cut is the only one that
// counts occurrences; with a cursor it continues from where the previous occurrence ended.
template <typename Search>
QStringView cut(const CompiledPattern& pattern, QStringView text, qint64 occurrence, RuleParser::Cursor* cursor,
                const Search& search)
{
    auto firstCut = [&](QStringView t, const Literal& d, qint64 j) -> QStringView {
        if (!cursor || d.text.isEmpty() || j < 1)
            return field(t, d, j, search);
        RuleParser::Cursor& c = *cursor;
        if (c.text != t.data() || c.textSize != t.size() || c.literal != d.text) {
            c.reset();
            c.text = t.data();
            c.textSize = t.size();
            c.literal = d.text.toString();
        }
        if (c.count > j - 1) {
            c.count = 0;
            c.pos = 0;
            c.next = -2;
        }
        while (c.count < j - 1) {
            const qsizetype found = c.next != -2 ? c.next : search(t, d, c.pos);
            if (found < 0) {
                c.next = -1;
                return {};
            }
            c.pos = found + d.text.size();
            ++c.count;
            c.next = -2;
        }
        if (c.next == -2)
            c.next = search(t, d, c.pos);
        const qsizetype end = c.next < 0 ? t.size() : c.next;
        return t.mid(c.pos, end - c.pos);
    };

    const qsizetype last = pattern.segments.size() - 1;
    QStringView t = text;
    for (qsizetype i = 0; i <= last; ++i) {
        const CompiledPattern::Segment& segment = pattern.segments.at(i);
        if (segment.capture) {
            if (segment.left.text.isEmpty()) {
                t = i == 0 ? firstCut(t, segment.right, occurrence) : field(t, segment.right, 1, search);
            } else {
                t = i == 0 ? firstCut(t, segment.left, plusOne(occurrence)) : field(t, segment.left, 2, search);
                if (!segment.right.text.isEmpty())
                    t = field(t, segment.right, 1, search);
            }
        } else if (i == last) {
            t = field(t, segment.left, 1, search);
        } else {
            t = i == 0 ? firstCut(t, segment.left, plusOne(occurrence)) : field(t, segment.left, 2, search);
        }
        if (t.isEmpty())
            break;
    }
    return t;
}

bool isWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString RuleTable::value(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    return {};
}

bool RuleTable::contains(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.first == key)
            return true;
    return false;
}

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
    return trimmedView(text).toString();
}

Result<RuleTable> RuleParser::ImportXML(const QString& xml) const
{
    RuleTable table;
    QXmlStreamReader reader(xml);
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
                table.append(QStringLiteral("bezeichnung"), attributes.value(QLatin1String("bezeichnung")).toString());
                table.append(QStringLiteral("url"), attributes.value(QLatin1String("url")).toString());
            } else if (depth == 3 && insideRuleSet) {
                if (!haveNarrowing) {
                    haveNarrowing = true;
                    table.append(QStringLiteral("eingrenzung"), attributes.value(QLatin1String("wert")).toString());
                } else {
                    table.append(attributes.value(QLatin1String("name")).toString(),
                                 attributes.value(QLatin1String("wert")).toString());
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2)
                insideRuleSet = false;
            --depth;
        }
    }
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

namespace {

// The value as a piece of text, or the error text of a malformed pattern.
Result<QStringView> pieceOf(const CompiledPattern& pattern, QStringView text, qint64 occurrence,
                            RuleParser::Cursor* cursor, const auto& search)
{
    switch (pattern.kind) {
    case CompiledPattern::Kind::WholeText:
        return {text};
    case CompiledPattern::Kind::SeveralCaptures:
        return Failed{RuleParser::errorSeveralCaptures()};
    case CompiledPattern::Kind::NoCapture:
        return Failed{RuleParser::errorNoCapture()};
    case CompiledPattern::Kind::Cut:
        break;
    }
    return {trimmedView(cut(pattern, text, occurrence, cursor, search))};
}

// The value as a copy, or the error text in its place.
QString textOf(const Result<QStringView>& piece)
{
    return piece.ok() ? piece.value.toString() : piece.error;
}

} // namespace

Result<QStringView> RuleParser::narrowed(const QString& pattern, QStringView text) const
{
    return pieceOf(compile(pattern), text, 1, nullptr, PlainSearch());
}

QString RuleParser::getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const
{
    return textOf(pieceOf(compile(pattern), text, occurrence, cursor, PlainSearch()));
}

namespace {

// Which first cut a pattern makes: its first literal and whether it counts the occurrences from the capture (the
// pattern starts with "{%}") or from after the literal, as cut() makes it. Two patterns with the same key read the
// same occurrence of the same literal in every round, so over one text they may share one cursor. Empty for the
// whole-text and malformed patterns.
QString cursorKey(const CompiledPattern& pattern)
{
    if (pattern.kind != CompiledPattern::Kind::Cut)
        return {};
    const CompiledPattern::Segment& first = pattern.segments.front();
    if (first.capture && first.left.text.isEmpty())
        return QStringLiteral("0") + first.right.text.toString();
    return QStringLiteral("1") + first.left.text.toString();
}

} // namespace

struct RuleRounds::Impl
{
    Impl(const QStringList& list, QStringView t, qsizetype maxPlaces) : patterns(list), text(t), index(t, maxPlaces) {}

    QStringList patterns; // the compiled patterns' views point into these
    QStringView text;
    LiteralIndex index;
    std::vector<CompiledPattern> compiled;
    std::vector<RuleParser::Cursor> cursors;
    std::vector<size_t> cursorOf;
};

RuleRounds::RuleRounds(const QStringList& patterns, QStringView text, qsizetype maxPlaces)
    : m_impl(std::make_unique<Impl>(patterns, text, maxPlaces))
{
    Impl& d = *m_impl;
    // Items that cut first at the same literal in the same way share one cursor: the text is then asked for that
    // literal once per round, not once per item.
    QHash<QString, size_t> byKey;
    for (qsizetype p = 0; p < d.patterns.size(); ++p) {
        CompiledPattern compiled = compile(d.patterns.at(p));
        for (CompiledPattern::Segment& segment : compiled.segments) {
            segment.left.id = d.index.add(segment.left.text);
            segment.right.id = d.index.add(segment.right.text);
        }
        const QString key = cursorKey(compiled);
        d.compiled.push_back(std::move(compiled));
        d.cursorOf.push_back(key.isEmpty() ? size_t(p) : byKey.value(key, size_t(p)));
        if (!key.isEmpty() && !byKey.contains(key))
            byKey.insert(key, size_t(p));
    }
    d.cursors.resize(size_t(d.patterns.size()));
}

RuleRounds::~RuleRounds() = default;

QString RuleRounds::value(qsizetype item, qint64 round)
{
    return textOf(piece(item, round));
}

Result<QStringView> RuleRounds::piece(qsizetype item, qint64 round)
{
    Impl& d = *m_impl;
    return pieceOf(d.compiled.at(size_t(item)), d.text, round, &d.cursors[d.cursorOf[size_t(item)]],
                   IndexedSearch{d.index});
}
