#pragma once

#include "core/Result.h"
#include "import/RuleParser.h"

#include <QList>
#include <QString>
#include <QStringView>

class LiteralIndex;

// A pattern of a rule set cut into its segments once, so the rounds over a text do not split it again each time: the
// rule engine's one reading of "{%}" and "{*}", which RuleParser (one pattern at a time) and RuleRounds (the items of
// a rule set over one text, with an index of their literals) share. A segment with the capture keeps the literal
// before and after it; one without keeps its whole text in `left`. The views point into the pattern, which must
// outlive the result.
struct CompiledPattern
{
    // One literal of a pattern, with its number in a LiteralIndex where it has one.
    struct Literal
    {
        QStringView text;
        int id = -1;
    };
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

    static CompiledPattern compile(const QString& pattern);

    // The value in text for the given occurrence (counted from 1), trimmed, as a piece of the text, or the "FEHLER:"
    // text of a malformed pattern. With a cursor the first cut goes on from where the previous occurrence ended (see
    // RuleParser::Cursor); with an index the literals' places are looked up there where the index covers them.
    Result<QStringView> piece(QStringView text, qint64 occurrence, RuleParser::Cursor* cursor) const;
    Result<QStringView> piece(QStringView text, qint64 occurrence, RuleParser::Cursor* cursor,
                              LiteralIndex& index) const;

    // Which first cut the pattern makes: its first literal and whether it counts the occurrences from the capture
    // (the pattern starts with "{%}") or from after the literal. Two patterns with the same key read the same
    // occurrence of the same literal in every round, so over one text they may share one cursor. Empty for the
    // whole-text and malformed patterns.
    QString cursorKey() const;

    // Blanks, tabs, CR and LF removed at both ends; nothing else counts as white space here.
    static QStringView trimmed(QStringView text);
    // The value as a copy, or the error text in its place.
    static QString textOf(const Result<QStringView>& piece);
};
