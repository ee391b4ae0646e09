#pragma once

#include <QList>
#include <QRect>

// Where the numbered marks of the guide's pictures go: beside the thing they number, never on it, so the text or
// control the page explains stays readable.
namespace GuideMarks {

enum class Side
{
    Right,
    Left,
    Above,
    Below
};

// Along the side: the mark at the side's start (left or top end), centred on it, or at its end.
enum class Align
{
    Start,
    Centre,
    End
};

struct Place
{
    Side side = Side::Right;
    Align align = Align::Centre;
};

// The gap between a mark and its target.
inline constexpr int kGap = 2;

// The square of a mark of `radius` beside `target` (both in picture coordinates): on the first of `places` where
// the mark lies wholly in `bounds` and covers none of `avoid` (other texts, other marks); an empty rectangle when it
// fits on none.
QRect beside(const QRect& target, int radius, const QRect& bounds, const QList<Place>& places,
             const QList<QRect>& avoid = {});

// Whether `mark` sits beside `target`: it does not cover any of it, and it is adjacent, no further than the gap
// (and one pixel of rounding) from one of its sides, overlapping the target's extent along that side.
bool isBeside(const QRect& mark, const QRect& target);

} // namespace GuideMarks
