#include "import/TeamNameFit.h"

#include "import/TextValue.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace TeamNameFit {

namespace {

int romanNumber(const QString& token)
{
    static const QStringList numerals = {
        QStringLiteral("I"),  QStringLiteral("II"),  QStringLiteral("III"),  QStringLiteral("IV"), QStringLiteral("V"),
        QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"), QStringLiteral("IX"), QStringLiteral("X")};
    return int(numerals.indexOf(token)) + 1; // 0 when it is none
}

// A standalone digit or Roman numeral is the team's number; four digits are a founding year, which one spelling of
// a club writes and another leaves out. 0 for a token that is neither.
int numberToken(const QString& token)
{
    if (token.size() == 1 && token.at(0) >= u'1' && token.at(0) <= u'9')
        return token.at(0).digitValue();
    return romanNumber(token);
}

QStringList tokensOf(const QString& name)
{
    return name.simplified().split(u' ', Qt::SkipEmptyParts);
}

// A token of capitals in `name` that spells the initials of consecutive words of `other` stands for those words, as
// "NSU" for "Neckarsulmer Sport-Union".
QString acronymsSpelled(const QString& name, const QString& other)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s/.'-]+)"));
    const QStringList words = other.split(separators, Qt::SkipEmptyParts);
    QString initials;
    for (const QString& word : words)
        initials += word.at(0).toCaseFolded();
    QStringList spelled;
    for (const QString& token : tokensOf(name)) {
        const bool capitals = token.size() >= 2 && numberToken(token) == 0 &&
                              std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c.isUpper(); });
        const qsizetype at = capitals ? initials.indexOf(token.toCaseFolded()) : -1;
        spelled.append(at >= 0 ? words.mid(at, token.size()).join(u' ') : token);
    }
    return spelled.join(u' ');
}

// The letters and digits of a name, letter case folded, without the team's number and a founding year.
QString lettersOf(const QString& name)
{
    QString letters;
    for (const QString& token : tokensOf(name)) {
        if (numberToken(token) > 0 || (token.size() == 4 && TextValue::isDigits(token)))
            continue;
        for (const QChar c : token.toCaseFolded()) {
            if (c.isLetterOrNumber())
                letters += c;
        }
    }
    return letters;
}

// The length of the longest common subsequence of two texts.
qsizetype commonLetters(const QString& a, const QString& b)
{
    QList<qsizetype> previous(b.size() + 1, 0);
    QList<qsizetype> current(b.size() + 1, 0);
    for (const QChar ca : a) {
        current[0] = 0;
        for (qsizetype j = 0; j < b.size(); ++j)
            current[j + 1] = ca == b.at(j) ? previous.at(j) + 1 : std::max(previous.at(j + 1), current.at(j));
        std::swap(previous, current);
    }
    return previous.at(b.size());
}

} // namespace

int teamNumber(const QString& name)
{
    int number = 1;
    for (const QString& token : tokensOf(name)) {
        if (const int n = numberToken(token); n > 0)
            number = n;
    }
    return number;
}

Fit fit(const QString& listed, const QString& reported)
{
    const QString a = lettersOf(acronymsSpelled(listed, reported));
    const QString b = lettersOf(acronymsSpelled(reported, listed));
    if (a.isEmpty() || b.isEmpty())
        return {};
    const double common = double(commonLetters(a, b));
    return {common / double(std::min(a.size(), b.size())), common / double(std::max(a.size(), b.size()))};
}

Likeness likeness(const QStringList& names, const QString& name)
{
    Likeness best;
    for (const QString& own : names) {
        if (!own.trimmed().isEmpty())
            best = std::max(best, Likeness{name.compare(own, Qt::CaseInsensitive) == 0,
                                           teamNumber(own) == teamNumber(name), fit(own, name)});
    }
    return best;
}

} // namespace TeamNameFit
