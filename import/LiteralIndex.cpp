#include "import/LiteralIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>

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

} // namespace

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

int LiteralIndex::add(QStringView literal)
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

// std::less_equal orders any two addresses, also of different texts.
bool LiteralIndex::covers(QStringView t) const
{
    const std::less_equal<const QChar*> notAfter;
    return notAfter(m_text.data(), t.data()) && notAfter(t.data() + t.size(), m_text.data() + m_text.size());
}

qsizetype LiteralIndex::find(int id, qsizetype from, qsizetype limit)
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

void LiteralIndex::plan()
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

// A place where some group's first characters stand: notes the literals of that group that start there.
void LiteralIndex::note(qsizetype at)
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
void LiteralIndex::advance(qsizetype end)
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

#if defined(__SSE2__)
qsizetype LiteralIndex::advanceSse2(qsizetype i, qsizetype end)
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
                any, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, first[f]), _mm_cmpeq_epi16(a, first[f + 1])),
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
__attribute__((target("avx2"))) qsizetype LiteralIndex::advanceAvx2(qsizetype i, qsizetype end)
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
            any = _mm256_or_si256(
                any, _mm256_or_si256(
                         _mm256_or_si256(_mm256_cmpeq_epi16(a, first[f]), _mm256_cmpeq_epi16(a, first[f + 1])),
                         _mm256_or_si256(_mm256_cmpeq_epi16(a, first[f + 2]), _mm256_cmpeq_epi16(a, first[f + 3]))));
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
