#pragma once

#include "core/Result.h"
#include "import/RuleTable.h"

#include <QString>
#include <QStringView>

// The rule engine: reads a rule-set document and cuts values out of a text by the literal patterns of its items.
// A pattern is literal text with one capture "{%}" and any number of "{*}" separating literal segments; "{*}" is no
// wildcard. Literals match exactly as written (letter case included).
class RuleParser
{
public:
    static QString errorSeveralCaptures(); // "FEHLER: Mehrere {%}: ..."
    static QString errorNoCapture();       // "FEHLER: Es muss genau ein Platzhalter {%} ..."

    // What GetItem keeps between the rounds over one text: where the n-th occurrence of the pattern's first literal
    // ended, so that round n + 1 searches on from there instead of from the start. Without it, reading every
    // occurrence of a page costs time quadratic in the page's length. Its fields are the engine's own.
    struct Cursor
    {
        void reset() { *this = Cursor(); }

        const QChar* text = nullptr;
        qsizetype textSize = -1;
        QString literal;
        qint64 count = 0;    // occurrences passed so far
        qsizetype pos = 0;   // end of the count-th occurrence (0 when none passed)
        qsizetype next = -2; // start of the next occurrence; -1 none, -2 not searched yet
    };

    // Reads a rule-set document into its table. The reader's message when the text is no well-formed XML, and
    // "Regelsatz fehlt" (Failure::Missing) when the root has no rule-set element.
    Result<RuleTable> ImportXML(const QString& xml) const;

    // The value of pattern in text for the given occurrence (counted from 1), trimmed of blanks, tabs, CR and LF;
    // the text unchanged for the four whole-text patterns; empty text when nothing is found; one of the two
    // "FEHLER:" texts for a malformed pattern.
    QString GetItem(const QString& pattern, const QString& text, qint64 occurrence) const;
    // The same, for callers that read occurrence 1, 2, 3 ... of one pattern over one unchanged text: the cursor
    // makes the rounds together linear in the text's length. Any order of occurrences stays correct.
    QString GetItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor& cursor) const;

    // The narrowing of a page: what GetItem(pattern, text, 1) gives, as a piece of text rather than a copy, since the
    // area is most of a page. A malformed pattern fails with its "FEHLER:" text.
    Result<QStringView> narrowed(const QString& pattern, QStringView text) const;

    // Blanks, tabs, CR and LF removed at both ends; nothing else counts as white space here.
    static QString trimmed(QStringView text);

private:
    QString getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const;
};
