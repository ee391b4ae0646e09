#pragma once

#include <QString>

// What a step below the windows gives back: its value together with its failure's text in the system's own words
// (empty when the step succeeded). Each call has its own, so no caller can read an earlier call's failure.
template <typename T> struct Result
{
    T value{};
    QString error; // empty: the step succeeded

    bool ok() const { return error.isEmpty(); }
};
