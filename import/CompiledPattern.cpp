/*
 * Compiles a rule pattern once into segments split at "{*}" and extracts the captured value from a
 * text. piece dispatches on the kind. Whole-text patterns return the text and malformed ones an
 * error. Cut patterns run cut, which walks the segments narrowing a view with field, and the
 * result is trimmed. Only the first cut counts occurrences and may continue from a Cursor.
 * Searches go plainly through the text or through a LiteralIndex that covers it.
 */
#include "import/CompiledPattern.h"

#include "import/LiteralIndex.h"

#include <algorithm>
#include <limits>

namespace {

using Literal = CompiledPattern::Literal;

const QString kCapture = QStringLiteral("{%}");
const QString kSkip = QStringLiteral("{*}");

// These forms capture everything, so they need no segments; an empty pattern counts as whole text
// too.
bool isWholeTextPattern(const QString& pattern)
{
    return pattern.isEmpty() || pattern == kCapture || pattern == QStringLiteral("{*}{%}") ||
           pattern == QStringLiteral("{%}{*}");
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
        // A literal without an id, or a text outside the indexed buffer, falls back to a plain
        // search. Otherwise positions are shifted by the view's offset from the base: a view 40
        // characters in, searching from 5, asks the index from 45, and a hit at 52 returns 12.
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
    // With t "a;b;c", d ";" and j 2, the loop passes one ';' to pos 2 and the next ';' at 3 ends
    // the piece, giving "b"; j 4 runs out in the loop and gives empty.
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
    // Saturates at the maximum, so shifting an occurrence by one cannot overflow.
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
        // The cursor belongs to one text buffer, size and literal; any change resets it, so counts
        // from another text are never reused.
        if (c.text != t.data() || c.textSize != t.size() || c.literal != d.text) {
            c.reset();
            c.text = t.data();
            c.textSize = t.size();
            c.literal = d.text.toString();
        }
        // An occurrence earlier than the one the cursor has reached restarts the count from the
        // start of the text.
        if (c.count > j - 1) {
            c.count = 0;
            c.pos = 0;
            c.next = -2;
        }
        while (c.count < j - 1) {
            // c.next caches where the literal after the current piece stands (-2 not looked up, -1
            // none), so asking for the next occurrence reuses that search.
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
                // With a left literal the value starts after it, hence occurrence + 1: "x={%};" on
                // "x=1;x=2;" with occurrence 2 takes field 3 at "x=", "2;", then field 1 at ";",
                // "2".
                t = i == 0 ? firstCut(t, segment.right, occurrence) : field(t, segment.right, 1, search);
            } else {
                t = i == 0 ? firstCut(t, segment.left, plusOne(occurrence)) : field(t, segment.left, 2, search);
                if (!segment.right.text.isEmpty())
                    t = field(t, segment.right, 1, search);
            }
        } else if (i == last) {
            // A last segment without capture keeps what stands before its literal; an earlier one
            // moves past the literal up to its next occurrence.
            t = field(t, segment.left, 1, search);
        } else {
            t = i == 0 ? firstCut(t, segment.left, plusOne(occurrence)) : field(t, segment.left, 2, search);
        }
        // An empty piece ends the walk, because later segments can only narrow it further.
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
    // Only cut patterns reach the search; the trimmed view still points into text.
    return {trimmedView(cut(pattern, text, occurrence, cursor, search))};
}

} // namespace

CompiledPattern CompiledPattern::compile(const QString& pattern)
{
    CompiledPattern compiled;
    if (isWholeTextPattern(pattern)) {
        compiled.kind = CompiledPattern::Kind::WholeText;
        return compiled;
    }
    const qsizetype capture = pattern.indexOf(kCapture);
    // A second "{%}" makes the pattern malformed, and so does a pattern without any "{%}".
    if (capture >= 0 && pattern.indexOf(kCapture, capture + kCapture.size()) >= 0) {
        compiled.kind = CompiledPattern::Kind::SeveralCaptures;
        return compiled;
    }
    if (capture < 0) {
        compiled.kind = CompiledPattern::Kind::NoCapture;
        return compiled;
    }
    // Each part between "{*}" becomes one segment: "A{*}B{%}C" gives "A" without capture, then
    // left "B" and right "C".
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

Result<QStringView> CompiledPattern::piece(QStringView text, qint64 occurrence, RuleParser::Cursor* cursor) const
{
    return pieceOf(*this, text, occurrence, cursor, PlainSearch());
}

Result<QStringView> CompiledPattern::piece(QStringView text, qint64 occurrence, RuleParser::Cursor* cursor,
                                           LiteralIndex& index) const
{
    return pieceOf(*this, text, occurrence, cursor, IndexedSearch{index});
}

QString CompiledPattern::cursorKey() const
{
    // The prefix tells apart the two kinds of first cut. "0" counts the right literal and "1"
    // counts the left literal shifted by one, so the same literal in different roles gets
    // different keys.
    if (kind != Kind::Cut)
        return {};
    const Segment& first = segments.front();
    if (first.capture && first.left.text.isEmpty())
        return QStringLiteral("0") + first.right.text.toString();
    return QStringLiteral("1") + first.left.text.toString();
}

QStringView CompiledPattern::trimmed(QStringView text)
{
    return trimmedView(text);
}

QString CompiledPattern::textOf(const Result<QStringView>& piece)
{
    return piece.ok() ? piece.value.toString() : piece.error;
}
