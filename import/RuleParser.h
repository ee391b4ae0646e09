#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

// What a rule-set document becomes: "bezeichnung", "url", "eingrenzung", then one entry per extraction item, in
// document order. Read by key and by position.
class RuleTable
{
public:
    using Entry = QPair<QString, QString>;

    void append(const QString& key, const QString& value) { m_entries.append({key, value}); }
    // The first entry under key, or empty text.
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    qsizetype size() const { return m_entries.size(); }
    const Entry& at(qsizetype index) const { return m_entries.at(index); }
    const QList<Entry>& entries() const { return m_entries; }
    // The extraction items: every entry after the first three.
    QList<Entry> items() const { return m_entries.mid(3); }

private:
    QList<Entry> m_entries;
};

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
    // occurrence of a page costs time quadratic in the page's length.
    class Cursor
    {
    public:
        void reset() { *this = Cursor(); }

    private:
        friend class RuleParser;
        const QChar* m_text = nullptr;
        qsizetype m_textSize = -1;
        QString m_literal;
        qint64 m_count = 0;    // occurrences passed so far
        qsizetype m_pos = 0;   // end of the m_count-th occurrence (0 when none passed)
        qsizetype m_next = -2; // start of the next occurrence; -1 none, -2 not searched yet
    };

    // Reads a rule-set document into its table. False with the reader's message in error when the text is no
    // well-formed XML, and with "Regelsatz fehlt" when the root has no rule-set element.
    bool ImportXML(const QString& xml, RuleTable& table, QString& error) const;

    // The value of pattern in text for the given occurrence (counted from 1), trimmed of blanks, tabs, CR and LF;
    // the text unchanged for the four whole-text patterns; empty text when nothing is found; one of the two
    // "FEHLER:" texts for a malformed pattern.
    QString GetItem(const QString& pattern, const QString& text, qint64 occurrence) const;
    // The same, for callers that read occurrence 1, 2, 3 ... of one pattern over one unchanged text: the cursor
    // makes the rounds together linear in the text's length. Any order of occurrences stays correct.
    QString GetItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor& cursor) const;

    // Which first cut a pattern makes: its first literal and whether it counts the occurrences from the capture (the
    // pattern starts with "{%}") or from after the literal. Two patterns with the same key read the same occurrence of
    // the same literal in every round, so over one text they may share one cursor and the text is searched once for
    // both. Empty for the whole-text and malformed patterns.
    static QString cursorKey(const QString& pattern);

    // Blanks, tabs, CR and LF removed at both ends; nothing else counts as white space here.
    static QString trimmed(QStringView text);

private:
    QString getItem(const QString& pattern, const QString& text, qint64 occurrence, Cursor* cursor) const;
};
