#pragma once

// Sets the desktop's double-click interval (QStyleHints) for its lifetime and restores the one before afterwards: a
// test sets a slow double-click where its second click must wait for a window, or the shortest one where it must go
// on at once after a click.
class DoubleClickInterval
{
public:
    explicit DoubleClickInterval(int milliseconds);
    ~DoubleClickInterval();
    DoubleClickInterval(const DoubleClickInterval&) = delete;
    DoubleClickInterval& operator=(const DoubleClickInterval&) = delete;

private:
    int m_previous;
};
