#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The items of one rule set read over one text, round after round, as the page reader reads a page: value(p, n) is
// exactly what GetItem gives for item p's pattern in round n, in any order of rounds. The text is searched once for
// the literals of all the items together, each character looked at once however many items there are, and every cut
// then looks its literal's places up: a rule set of four items costs about what one item costs. The text must
// outlive it.
class RuleRounds
{
public:
    // The most places of literals noted for one text; past it the rest of the text is searched per cut, as without
    // the index. It bounds the memory a page full of a one-character literal could take.
    static constexpr qsizetype kMaxPlaces = 2 * 1000 * 1000;

    RuleRounds(const QStringList& patterns, QStringView text, qsizetype maxPlaces = kMaxPlaces);
    ~RuleRounds();
    RuleRounds(const RuleRounds&) = delete;
    RuleRounds& operator=(const RuleRounds&) = delete;

    QString value(qsizetype item, qint64 round);
    // The same as a piece of the text, without a copy; a malformed pattern fails with its "FEHLER:" text.
    Result<QStringView> piece(qsizetype item, qint64 round);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
