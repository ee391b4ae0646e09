#include "import/RuleParser.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The shared search of a rule set's literals also has a sixteen-wide path, chosen at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KB_RULES_AVX2 1
#include <immintrin.h>
#endif

namespace {

#if defined(KB_RULES_AVX2)
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The sixteen-wide form of the block search below; returns where it stopped without finding, or the place found as
// -2 - place.
__attribute__((target("avx2"))) qsizetype findAvx2(const char16_t* text, qsizetype n, const char16_t* needle,
                                                   qsizetype m, qsizetype i)
{
    const __m256i first = _mm256_set1_epi16(short(needle[0]));
    const __m256i second = _mm256_set1_epi16(short(needle[1]));
    const __m256i last = _mm256_set1_epi16(short(needle[m - 1]));
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + m - 1));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(a1, second)),
                             _mm256_cmpeq_epi16(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (std::memcmp(text + at + 1, needle + 1, size_t(m - 2) * sizeof(char16_t)) == 0)
                return -2 - at;
            mask &= ~(3u << bit);
        }
    }
    return i;
}
#endif

// The first occurrence of d in t at or after from, or -1: the search of a single pattern (the narrowing, GetItem).
// Pages are long stretches of text the patterns do not care about (cell contents, scripts), so it looks at sixteen or
// eight positions at a time: where the needle's first two and its last character stand in place, the rest is
// compared.
qsizetype findLiteral(QStringView t, QStringView d, qsizetype from)
{
    const qsizetype n = t.size();
    const qsizetype m = d.size();
    from = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    if (m >= 2 && n - from >= m + 8) {
        const char16_t* text = reinterpret_cast<const char16_t*>(t.data());
        const char16_t* needle = reinterpret_cast<const char16_t*>(d.data());
        qsizetype i = from;
#if defined(KB_RULES_AVX2)
        if (hasAvx2()) {
            i = findAvx2(text, n, needle, m, i);
            if (i < -1)
                return -2 - i;
        }
#endif
        const __m128i first = _mm_set1_epi16(short(needle[0]));
        const __m128i second = _mm_set1_epi16(short(needle[1]));
        const __m128i last = _mm_set1_epi16(short(needle[m - 1]));
        for (; i + m - 1 + 8 <= n; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + m - 1));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(a1, second)), _mm_cmpeq_epi16(b, last))));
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

// The first index of sorted places whose value is at least from, found by widening steps out from hint: the look-ups
// of one text move forward through it, so the answer is mostly a few places from the last one.
size_t firstNotBefore(const std::vector<qsizetype>& places, qsizetype from, size_t hint)
{
    const size_t n = places.size();
    hint = std::min(hint, n);
    size_t lo = 0;
    size_t hi = 0;
    if (hint < n && places[hint] < from) {
        // The answer lies after hint.
        lo = hint + 1;
        hi = lo;
        for (size_t step = 1; hi < n && places[hi] < from; step *= 2) {
            lo = hi + 1;
            hi = lo + step;
        }
        hi = std::min(hi, n);
    } else {
        // The answer is hint or lies before it.
        hi = hint;
        lo = hint;
        for (size_t step = 1; lo > 0 && places[lo - 1] >= from; step *= 2) {
            hi = lo - 1;
            lo = hi >= step ? hi - step : 0;
        }
    }
    return size_t(std::lower_bound(places.begin() + qsizetype(lo), places.begin() + qsizetype(hi), from) -
                  places.begin());
}

// Where every literal of a rule set's items stands in one text, found by one search front that moves forward only
// as far as a cut needs: each character of the text is looked at once for all the literals together, however many
// items ask. Every occurrence that starts before the front is noted, overlapping ones included, so a look-up
// answers exactly what a search of the text from that place would.
class LiteralIndex
{
public:
    LiteralIndex(QStringView text, qsizetype maxPlaces) : m_text(text), m_maxPlaces(maxPlaces) {}

    // The number of literal, or -1 for an empty one (it never occurs). All literals are added before the first
    // look-up.
    int add(QStringView literal)
    {
        if (literal.isEmpty())
            return -1;
        for (size_t i = 0; i < m_literals.size(); ++i)
            if (m_literals[i].text == literal)
                return int(i);
        m_literals.push_back({literal.toString(), {}, 0});
        const int id = int(m_literals.size() - 1);
        const char16_t first = literal.front().unicode();
        const bool single = literal.size() == 1;
        const char16_t second = single ? char16_t(0) : literal.at(1).unicode();
        auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) {
            return g.first == first && g.single == single && g.second == second;
        });
        if (group == m_groups.end())
            group = m_groups.insert(m_groups.end(), Group{first, second, single, {}});
        group->literals.push_back(id);
        return id;
    }

    // Whether t is a piece of the indexed text. std::less_equal orders any two addresses, also of different texts.
    bool covers(QStringView t) const
    {
        const std::less_equal<const QChar*> notAfter;
        return notAfter(m_text.data(), t.data()) && notAfter(t.data() + t.size(), m_text.data() + m_text.size());
    }

    const QChar* base() const { return m_text.data(); }

    // The first place at or after from where literal id starts and ends at or before limit, or -1.
    qsizetype find(int id, qsizetype from, qsizetype limit)
    {
        Entry& entry = m_literals[size_t(id)];
        const qsizetype length = entry.text.size();
        if (from + length > limit)
            return -1;
        for (;;) {
            entry.hint = firstNotBefore(entry.places, from, entry.hint);
            if (entry.hint < entry.places.size() && entry.places[entry.hint] < m_front) {
                const qsizetype at = entry.places[entry.hint];
                return at + length <= limit ? at : -1;
            }
            // Nothing noted at or after from, and every start before the front is noted.
            if (m_front > limit - length)
                return -1;
            // Too many places to note: the rest is searched as if there were no index.
            if (m_full)
                return findLiteral(m_text.left(limit), entry.text, std::max(from, m_front));
            advance(std::min(m_text.size(), std::max(from, m_front) + kStep));
        }
    }

private:
    struct Entry
    {
        QString text;
        std::vector<qsizetype> places;
        size_t hint = 0; // where the last look-up ended: the cuts of a round ask near each other
    };
    // The literals that begin with the same two characters (the same one, for one-character literals).
    struct Group
    {
        char16_t first;
        char16_t second;
        bool single;
        std::vector<int> literals;
    };
    // The groups' first characters, each with the second characters that may follow it (in m_seconds, up to
    // secondsEnd), for the blocks.
    struct First
    {
        char16_t character;
        bool anySecond; // a one-character literal starts with it
        size_t secondsEnd;
    };
    void plan()
    {
        if (!m_firsts.empty())
            return;
        for (const Group& group : m_groups) {
            if (std::none_of(m_firsts.cbegin(), m_firsts.cend(),
                             [&](const First& f) { return f.character == group.first; }))
                m_firsts.push_back({group.first, false, 0});
        }
        for (First& f : m_firsts) {
            for (const Group& group : m_groups) {
                if (group.first != f.character)
                    continue;
                if (group.single)
                    f.anySecond = true;
                else
                    m_seconds.push_back(group.second);
            }
            f.secondsEnd = m_seconds.size();
        }
    }

    static constexpr qsizetype kStep = 4096;
    // The most groups the blocks compare at once; a rule set with more (none of the built-in ones) is searched one
    // place at a time, still in one pass.
    static constexpr size_t kMaxWide = 24;

    // A place where some group's first characters stand: notes the literals of that group that start there.
    void note(qsizetype at)
    {
        const qsizetype n = m_text.size();
        const char16_t* text = reinterpret_cast<const char16_t*>(m_text.data());
        const char16_t first = text[at];
        const char16_t second = at + 1 < n ? text[at + 1] : char16_t(0);
        for (const Group& group : m_groups) {
            if (group.first != first || (!group.single && (group.second != second || at + 1 >= n)))
                continue;
            for (const int id : group.literals) {
                Entry& entry = m_literals[size_t(id)];
                const qsizetype m = entry.text.size();
                if (at + m > n)
                    continue;
                // The group's characters stand already; most candidates fail a character or two later, before a
                // call to a library comparison would have paid off.
                const char16_t* literal = reinterpret_cast<const char16_t*>(entry.text.constData());
                qsizetype k = group.single ? 1 : 2;
                while (k < m && text[at + k] == literal[k])
                    ++k;
                if (k == m) {
                    entry.places.push_back(at);
                    if (++m_noted >= m_maxPlaces)
                        m_full = true;
                }
            }
        }
    }

    // Notes every occurrence that starts in [m_front, end) and moves the front to end, or to where the notes ran
    // full. A place is looked at closer only where some group's first characters stand; the blocks look at sixteen
    // or eight places at a time where the processor can.
    void advance(qsizetype end)
    {
        qsizetype i = m_front;
#if defined(KB_RULES_AVX2)
        if (hasAvx2())
            i = advanceAvx2(i, end);
#endif
#if defined(__SSE2__)
        i = advanceSse2(i, end);
#endif
        for (; i < end && !m_full; ++i)
            note(i);
        m_front = i;
    }

    // Each block loads the characters at i and at i + 1, so it needs one character beyond itself.
#if defined(__SSE2__)
    qsizetype advanceSse2(qsizetype i, qsizetype end)
    {
        if (m_groups.empty() || m_groups.size() > kMaxWide)
            return i;
        plan();
        // By first character: "<td>" and "</a>" compare their "<" once.
        __m128i first[kMaxWide];
        __m128i anySecond[kMaxWide]; // all ones where a one-character literal starts with it
        size_t secondsEnd[kMaxWide];
        __m128i second[kMaxWide];
        const size_t firsts = m_firsts.size();
        for (size_t f = 0; f < firsts; ++f) {
            first[f] = _mm_set1_epi16(short(m_firsts[f].character));
            anySecond[f] = _mm_set1_epi16(m_firsts[f].anySecond ? short(-1) : short(0));
            secondsEnd[f] = m_firsts[f].secondsEnd;
        }
        for (size_t k = 0; k < m_seconds.size(); ++k)
            second[k] = _mm_set1_epi16(short(m_seconds[k]));
        // Whole fours of first characters, the rest filled with the first one again: the test of a block that holds
        // none of them then costs the same for one literal as for a dozen.
        const size_t fours = (firsts + 3) / 4 * 4;
        for (size_t f = firsts; f < fours; ++f)
            first[f] = first[0];
        const char16_t* text = reinterpret_cast<const char16_t*>(m_text.data());
        const qsizetype n = m_text.size();
        for (; i + 8 <= end && i + 9 <= n && !m_full; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            // Most of a page holds none of the first characters, and such a block is passed over at once.
            __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, first[0]), _mm_cmpeq_epi16(a, first[1])),
                                       _mm_or_si128(_mm_cmpeq_epi16(a, first[2]), _mm_cmpeq_epi16(a, first[3])));
            for (size_t f = 4; f < fours; f += 4)
                any = _mm_or_si128(
                    any,
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, first[f]), _mm_cmpeq_epi16(a, first[f + 1])),
                                 _mm_or_si128(_mm_cmpeq_epi16(a, first[f + 2]), _mm_cmpeq_epi16(a, first[f + 3]))));
            if (_mm_movemask_epi8(any) == 0)
                continue;
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
            __m128i hits = _mm_setzero_si128();
            for (size_t f = 0, k = 0; f < firsts; ++f) {
                __m128i seconds = anySecond[f];
                for (; k < secondsEnd[f]; ++k)
                    seconds = _mm_or_si128(seconds, _mm_cmpeq_epi16(b, second[k]));
                hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi16(a, first[f]), seconds));
            }
            for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask != 0; mask &= ~(3u << __builtin_ctz(mask)))
                note(i + __builtin_ctz(mask) / 2);
        }
        return i;
    }
#endif

#if defined(KB_RULES_AVX2)
    __attribute__((target("avx2"))) qsizetype advanceAvx2(qsizetype i, qsizetype end)
    {
        if (m_groups.empty() || m_groups.size() > kMaxWide)
            return i;
        plan();
        // By first character: "<td>" and "</a>" compare their "<" once.
        __m256i first[kMaxWide];
        __m256i anySecond[kMaxWide]; // all ones where a one-character literal starts with it
        size_t secondsEnd[kMaxWide];
        __m256i second[kMaxWide];
        const size_t firsts = m_firsts.size();
        for (size_t f = 0; f < firsts; ++f) {
            first[f] = _mm256_set1_epi16(short(m_firsts[f].character));
            anySecond[f] = _mm256_set1_epi16(m_firsts[f].anySecond ? short(-1) : short(0));
            secondsEnd[f] = m_firsts[f].secondsEnd;
        }
        for (size_t k = 0; k < m_seconds.size(); ++k)
            second[k] = _mm256_set1_epi16(short(m_seconds[k]));
        // Whole fours of first characters, the rest filled with the first one again: the test of a block that holds
        // none of them then costs the same for one literal as for a dozen.
        const size_t fours = (firsts + 3) / 4 * 4;
        for (size_t f = firsts; f < fours; ++f)
            first[f] = first[0];
        const char16_t* text = reinterpret_cast<const char16_t*>(m_text.data());
        const qsizetype n = m_text.size();
        for (; i + 16 <= end && i + 17 <= n && !m_full; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            // Most of a page holds none of the first characters, and such a block is passed over at once.
            __m256i any =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, first[0]), _mm256_cmpeq_epi16(a, first[1])),
                                _mm256_or_si256(_mm256_cmpeq_epi16(a, first[2]), _mm256_cmpeq_epi16(a, first[3])));
            for (size_t f = 4; f < fours; f += 4)
                any = _mm256_or_si256(any, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, first[f]),
                                                                           _mm256_cmpeq_epi16(a, first[f + 1])),
                                                           _mm256_or_si256(_mm256_cmpeq_epi16(a, first[f + 2]),
                                                                           _mm256_cmpeq_epi16(a, first[f + 3]))));
            if (_mm256_testz_si256(any, any))
                continue;
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
            __m256i hits = _mm256_setzero_si256();
            for (size_t f = 0, k = 0; f < firsts; ++f) {
                __m256i seconds = anySecond[f];
                for (; k < secondsEnd[f]; ++k)
                    seconds = _mm256_or_si256(seconds, _mm256_cmpeq_epi16(b, second[k]));
                hits = _mm256_or_si256(hits, _mm256_and_si256(_mm256_cmpeq_epi16(a, first[f]), seconds));
            }
            for (unsigned mask = unsigned(_mm256_movemask_epi8(hits)); mask != 0; mask &= ~(3u << __builtin_ctz(mask)))
                note(i + __builtin_ctz(mask) / 2);
        }
        return i;
    }
#endif

    QStringView m_text;
    qsizetype m_maxPlaces;
    std::vector<Entry> m_literals;
    std::vector<Group> m_groups;
    std::vector<First> m_firsts;
    std::vector<char16_t> m_seconds;
    qsizetype m_front = 0; // every occurrence starting before it is noted
    qsizetype m_noted = 0;
    bool m_full = false;
};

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

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence) const
{
    return getItem(pattern, text, occurrence, nullptr);
}

QString RuleParser::GetItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor& cursor) const
{
    return getItem(pattern, text, occurrence, &cursor);
}

namespace {

// The value as a piece of text, or an empty piece and the error text of a malformed pattern.
QStringView valueOf(const CompiledPattern& pattern, QStringView text, qint64 occurrence, RuleParser::Cursor* cursor,
                    const auto& search, QString& error)
{
    switch (pattern.kind) {
    case CompiledPattern::Kind::WholeText:
        return text;
    case CompiledPattern::Kind::SeveralCaptures:
        error = RuleParser::errorSeveralCaptures();
        return {};
    case CompiledPattern::Kind::NoCapture:
        error = RuleParser::errorNoCapture();
        return {};
    case CompiledPattern::Kind::Cut:
        break;
    }
    return trimmedView(cut(pattern, text, occurrence, cursor, search));
}

QString valueOf(const CompiledPattern& pattern, QStringView text, qint64 occurrence, RuleParser::Cursor* cursor,
                const auto& search)
{
    QString error;
    const QStringView value = valueOf(pattern, text, occurrence, cursor, search, error);
    return error.isEmpty() ? value.toString() : error;
}

} // namespace

QStringView RuleParser::narrowed(const QString& pattern, QStringView text, QString& error) const
{
    error.clear();
    return valueOf(compile(pattern), text, 1, nullptr, PlainSearch(), error);
}

QString RuleParser::getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const
{
    return valueOf(compile(pattern), text, occurrence, cursor, PlainSearch());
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
    QString error;
    const QStringView value = piece(item, round, error);
    return error.isEmpty() ? value.toString() : error;
}

QStringView RuleRounds::piece(qsizetype item, qint64 round, QString& error)
{
    Impl& d = *m_impl;
    error.clear();
    return valueOf(d.compiled.at(size_t(item)), d.text, round, &d.cursors[d.cursorOf[size_t(item)]],
                   IndexedSearch{d.index}, error);
}
