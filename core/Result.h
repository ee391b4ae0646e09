#pragma once

#include <QString>

// The kind of a step's failure, for the few callers that do more with a failure than say its text. Most failures
// are Said: their text is all there is to them.
enum class Failure
{
    Said,        // the text is all there is to it
    Missing,     // what the step was asked for is not there (any more)
    TimedOut,    // the host did not answer within the time-out, or not whole before the deadline
    Certificate, // the host showed a certificate that does not hold; the text names the host
    Bound,       // a bound stopped the step (a page's size, a rule set's rounds or result); the text names it
    Unreadable,  // what came cannot be read (a report PDF the reader gives up on)
    NoReader,    // the program cannot read this kind of input at all: its reader program cannot be started
    NoService,   // what was asked for comes only from the maker's web service, and none is set
    NotStored,   // the database refused the step's rows; none of them stays stored
    Unwritable,  // the data file or its folder cannot be written now; the text says why
};

// What a step below the windows gives back: its value, its failure's text in the system's own words (empty when
// the step succeeded) and the failure's kind. Each call has its own, so no caller can read an earlier call's
// failure, and what the call learnt on its way (a time-out, a certificate, a bound) comes back with it. A step that
// gives several things has a small struct as its value.
template <typename T> struct Result
{
    T value{};
    QString error;                   // empty: the step succeeded
    Failure failure = Failure::Said; // the kind of the failure; meaningless on success

    bool ok() const { return error.isEmpty(); }
    // The step failed, in the way `kind` names.
    bool failedWith(Failure kind) const { return !ok() && failure == kind; }
};

// A step that gives nothing but whether it succeeded.
template <> struct Result<void>
{
    QString error;
    Failure failure = Failure::Said;

    bool ok() const { return error.isEmpty(); }
    bool failedWith(Failure kind) const { return !ok() && failure == kind; }
};

// A failure that becomes a Result of any value type: `return Failed{text}`, `return Failed{text, Failure::Bound}`,
// or another step's failure handed on as this step's, `return Failed::of(read)`.
struct Failed
{
    QString error;
    Failure failure = Failure::Said;

    template <typename T> static Failed of(const Result<T>& failed) { return {failed.error, failed.failure}; }

    template <typename T> operator Result<T>() const
    {
        Result<T> result;
        result.error = error;
        result.failure = failure;
        return result;
    }
};
