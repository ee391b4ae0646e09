#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The first occurrence of d in t at or after from, or -1: the search of a single pattern (the narrowing, GetItem).
// Pages are long stretches of text the patterns do not care about (cell contents, scripts), so it looks at sixteen or
// eight positions at a time where the processor can: where the needle's first two and its last character stand in
// place, the rest is compared.
qsizetype findLiteral(QStringView t, QStringView d, qsizetype from);

// Where every literal of a rule set's items stands in one text, found by one search front that moves forward only
// as far as a cut needs: each character of the text is looked at once for all the literals together, however many
// items ask. Every occurrence that starts before the front is noted, overlapping ones included, so a look-up
// answers exactly what a search of the text from that place would. The text must outlive it.
class LiteralIndex
{
public:
    LiteralIndex(QStringView text, qsizetype maxPlaces) : m_text(text), m_maxPlaces(maxPlaces) {}

    // The number of literal, or -1 for an empty one (it never occurs). All literals are added before the first
    // look-up.
    int add(QStringView literal);

    // Whether t is a piece of the indexed text.
    bool covers(QStringView t) const;

    const QChar* base() const { return m_text.data(); }

    // The first place at or after from where literal id starts and ends at or before limit, or -1.
    qsizetype find(int id, qsizetype from, qsizetype limit);

private:
    struct Entry
    {
        QString text;
        std::vector<qsizetype> places;
        size_t hint = 0; // where the last look-up ended: the cuts of a round ask near each other
    };
    // The literals that begin with the same two characters (the same one, for one-character literals).
    struct Group
    {
        char16_t first;
        char16_t second;
        bool single;
        std::vector<int> literals;
    };
    // The groups' first characters, each with the second characters that may follow it (in m_seconds, up to
    // secondsEnd), for the blocks.
    struct First
    {
        char16_t character;
        bool anySecond; // a one-character literal starts with it
        size_t secondsEnd;
    };

    static constexpr qsizetype kStep = 4096;
    // The most groups the blocks compare at once; a rule set with more (none of the built-in ones) is searched one
    // place at a time, still in one pass.
    static constexpr size_t kMaxWide = 24;

    void plan();
    void note(qsizetype at);
    void advance(qsizetype end);
    // The blocks, eight and sixteen wide; each returns where it stopped. Only the ones the processor has are used.
    qsizetype advanceSse2(qsizetype i, qsizetype end);
    qsizetype advanceAvx2(qsizetype i, qsizetype end);

    QStringView m_text;
    qsizetype m_maxPlaces;
    std::vector<Entry> m_literals;
    std::vector<Group> m_groups;
    std::vector<First> m_firsts;
    std::vector<char16_t> m_seconds;
    qsizetype m_front = 0; // every occurrence starting before it is noted
    qsizetype m_noted = 0;
    bool m_full = false;
};
