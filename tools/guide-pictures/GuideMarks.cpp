/*
 * Places square marks with sides of 2·radius+1 next to a target rectangle, and checks whether a
 * mark sits beside one. beside tries the given places in order and returns the first that lies
 * within bounds and overlaps no avoided rectangle, or an empty rectangle if none does. isBeside
 * accepts a mark that touches no pixel of the target, shares rows or columns with it, and lies at
 * most kGap+1 pixels away.
 */
#include "GuideMarks.h"

#include <algorithm>

namespace GuideMarks {

namespace {

// The mark's start along a side of length `length` starting at `start`, for a mark `size` long.
int along(int start, int length, int size, Align align)
{
    switch (align) {
    case Align::Start:
        return start;
    case Align::Centre:
        // For a side starting at 10 and 20 long, with a 7-pixel mark, this gives 10 + 13/2 = 16;
        // the integer division puts the odd pixel after the mark.
        return start + (length - size) / 2;
    case Align::End:
        return start + length - size;
    }
    return start;
}

} // namespace

QRect beside(const QRect& target, int radius, const QRect& bounds, const QList<Place>& places,
             const QList<QRect>& avoid)
{
    const int size = 2 * radius + 1;
    for (const Place& place : places) {
        QRect mark(0, 0, size, size);
        switch (place.side) {
        case Side::Right:
            // right() is the last pixel inside the target, hence the +1, so that exactly kGap
            // pixels separate mark and target.
            mark.moveTo(target.right() + 1 + kGap, along(target.top(), target.height(), size, place.align));
            break;
        case Side::Left:
            mark.moveTo(target.left() - kGap - size, along(target.top(), target.height(), size, place.align));
            break;
        case Side::Above:
            mark.moveTo(along(target.left(), target.width(), size, place.align), target.top() - kGap - size);
            break;
        case Side::Below:
            mark.moveTo(along(target.left(), target.width(), size, place.align), target.bottom() + 1 + kGap);
            break;
        }
        const bool free =
            std::none_of(avoid.begin(), avoid.end(), [&mark](const QRect& r) { return r.intersects(mark); });
        if (bounds.contains(mark) && free)
            return mark;
    }
    return {};
}

bool isBeside(const QRect& mark, const QRect& target)
{
    if (mark.isEmpty() || target.isEmpty() || mark.intersects(target))
        return false;
    const int reach = kGap + 1;
    const bool rows = mark.bottom() >= target.top() && mark.top() <= target.bottom();
    const bool columns = mark.right() >= target.left() && mark.left() <= target.right();
    // The gap counts only the pixels strictly between the two, and reach allows one pixel more
    // than the kGap that beside leaves.
    const bool right = mark.left() > target.right() && mark.left() - target.right() - 1 <= reach;
    const bool left = mark.right() < target.left() && target.left() - mark.right() - 1 <= reach;
    const bool below = mark.top() > target.bottom() && mark.top() - target.bottom() - 1 <= reach;
    const bool above = mark.bottom() < target.top() && target.top() - mark.bottom() - 1 <= reach;
    return (rows && (right || left)) || (columns && (below || above));
}

} // namespace GuideMarks
