#include "import/RuleParser.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first occurrence of d in t at or after from, or -1. Reading a page's rows means searching long stretches of
// text the patterns do not care about (cell contents, scripts), once per item of a round, so the search looks at
// eight positions at a time: where both the needle's first and its last character stand in place, the rest is
// compared.
qsizetype find(QStringView t, QStringView d, qsizetype from)
{
    const qsizetype n = t.size();
    const qsizetype m = d.size();
    from = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    if (m >= 2 && n - from >= m + 8) {
        const char16_t* text = t.utf16();
        const char16_t* needle = d.utf16();
        const __m128i first = _mm_set1_epi16(short(needle[0]));
        const __m128i last = _mm_set1_epi16(short(needle[m - 1]));
        qsizetype i = from;
        for (; i + m - 1 + 8 <= n; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + m - 1));
            unsigned mask =
                unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
            while (mask != 0) {
                const int bit = __builtin_ctz(mask);
                const qsizetype at = i + bit / 2;
                if (std::memcmp(text + at + 1, needle + 1, size_t(m - 2) * sizeof(char16_t)) == 0)
                    return at;
                mask &= ~(3u << bit);
            }
        }
        return t.indexOf(d, i);
    }
#endif
    return t.indexOf(d, from);
}

const QString kCapture = QStringLiteral("{%}");
const QString kSkip = QStringLiteral("{*}");

// Field j of t at d: the j-th of the pieces that cutting t at every occurrence of d gives (counted from 1), or empty
// text when there are fewer. An empty d counts as not occurring, so t is its one piece.
QStringView field(QStringView t, QStringView d, qint64 j)
{
    if (j < 1)
        return {};
    if (d.isEmpty())
        return j == 1 ? t : QStringView();
    qsizetype pos = 0;
    for (qint64 k = 1; k < j; ++k) {
        const qsizetype found = find(t, d, pos);
        if (found < 0)
            return {};
        pos = found + d.size();
    }
    const qsizetype end = find(t, d, pos);
    return t.mid(pos, (end < 0 ? t.size() : end) - pos);
}

qint64 plusOne(qint64 n)
{
    return n == std::numeric_limits<qint64>::max() ? n : n + 1;
}

bool isWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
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
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool RuleParser::ImportXML(const QString& xml, RuleTable& table, QString& error) const
{
    table = RuleTable();
    error.clear();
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
    if (reader.hasError()) {
        table = RuleTable();
        error = reader.errorString();
        return false;
    }
    if (!haveRuleSet) {
        error = QStringLiteral("Regelsatz fehlt");
        return false;
    }
    // A rule set without items has no narrowing: the whole page is the area, and there is nothing to extract.
    if (!haveNarrowing)
        table.append(QStringLiteral("eingrenzung"), QString());
    return true;
}

QString RuleParser::cursorKey(const QString& pattern)
{
    if (pattern.isEmpty() || pattern == kCapture || pattern == QStringLiteral("{*}{%}") ||
        pattern == QStringLiteral("{%}{*}"))
        return {};
    const qsizetype capture = pattern.indexOf(kCapture);
    if (capture < 0 || pattern.indexOf(kCapture, capture + kCapture.size()) >= 0)
        return {};
    // As getItem cuts: the first segment's literal before the capture, or after it when nothing stands before it.
    const qsizetype skip = pattern.indexOf(kSkip);
    const QString first = skip < 0 ? pattern : pattern.left(skip);
    const qsizetype at = first.indexOf(kCapture);
    if (at == 0)
        return QStringLiteral("0") + first.mid(kCapture.size());
    return QStringLiteral("1") + (at > 0 ? first.left(at) : first);
}

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence) const
{
    return getItem(pattern, text, occurrence, nullptr);
}

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor& cursor) const
{
    return getItem(pattern, text, occurrence, &cursor);
}

QString RuleParser::getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const
{
    if (pattern.isEmpty() || pattern == kCapture || pattern == QStringLiteral("{*}{%}") ||
        pattern == QStringLiteral("{%}{*}"))
        return text;
    const qsizetype capture = pattern.indexOf(kCapture);
    if (capture >= 0 && pattern.indexOf(kCapture, capture + kCapture.size()) >= 0)
        return errorSeveralCaptures();
    if (capture < 0)
        return errorNoCapture();

    // The first cut is the only one that counts occurrences. With a cursor it continues from where the previous
    // occurrence ended.
    auto firstCut = [&](QStringView t, QStringView d, qint64 j) -> QStringView {
        if (!cursor || d.isEmpty() || j < 1)
            return field(t, d, j);
        Cursor& c = *cursor;
        if (c.m_text != t.data() || c.m_textSize != t.size() || c.m_literal != d) {
            c.reset();
            c.m_text = t.data();
            c.m_textSize = t.size();
            c.m_literal = d.toString();
        }
        if (c.m_count > j - 1) {
            c.m_count = 0;
            c.m_pos = 0;
            c.m_next = -2;
        }
        while (c.m_count < j - 1) {
            const qsizetype found = c.m_next != -2 ? c.m_next : find(t, d, c.m_pos);
            if (found < 0) {
                c.m_next = -1;
                return {};
            }
            c.m_pos = found + d.size();
            ++c.m_count;
            c.m_next = -2;
        }
        if (c.m_next == -2)
            c.m_next = find(t, d, c.m_pos);
        const qsizetype end = c.m_next < 0 ? t.size() : c.m_next;
        return t.mid(c.m_pos, end - c.m_pos);
    };

    const QList<QStringView> segments = QStringView(pattern).split(kSkip);
    const qsizetype last = segments.size() - 1;
    QStringView t(text);
    for (qsizetype i = 0; i <= last; ++i) {
        const QStringView segment = segments.at(i);
        const qsizetype at = segment.indexOf(kCapture);
        if (at >= 0) {
            const QStringView left = segment.left(at);
            const QStringView right = segment.mid(at + kCapture.size());
            if (left.isEmpty()) {
                t = i == 0 ? firstCut(t, right, occurrence) : field(t, right, 1);
            } else {
                t = i == 0 ? firstCut(t, left, plusOne(occurrence)) : field(t, left, 2);
                if (!right.isEmpty())
                    t = field(t, right, 1);
            }
        } else if (i == last) {
            t = field(t, segment, 1);
        } else {
            t = i == 0 ? firstCut(t, segment, plusOne(occurrence)) : field(t, segment, 2);
        }
        if (t.isEmpty())
            break;
    }
    return trimmed(t);
}
