#include "import/OwnTableRow.h"

#include "core/LeagueTeamStore.h"
#include "import/TeamNameFit.h"

#include <algorithm>
#include <utility>

namespace OwnTableRow {

namespace {

// Names of one team, by the rule that picks the own team among the league's.
bool sameText(const QString& a, const QString& b)
{
    return LeagueTeamStore::sameTeam(a, b);
}

// How well a game list's name stands for a table's name: whether the team's number agrees, then the name fit.
std::pair<bool, TeamNameFit::Fit> likeness(const QString& listed, const QString& tabled)
{
    return {TeamNameFit::teamNumber(listed) == TeamNameFit::teamNumber(tabled), TeamNameFit::fit(listed, tabled)};
}

// The other teams of the game list: every name but the team's own.
QStringList opponentsOf(const QString& ownName, const QStringList& listTeams)
{
    QStringList others;
    for (const QString& name : listTeams) {
        if (!sameText(name, ownName) && !name.trimmed().isEmpty())
            others.append(name);
    }
    return others;
}

// The share of the team's letters that must stand in a row's name for a proposal: a short form keeps all of them,
// and a long name of the club rarely loses more than a word.
constexpr double kClearlyKept = 0.75;

} // namespace

Pick find(const QList<Row>& rows, const QString& ownKey, const QString& keptName, const QString& ownName,
          const QStringList& listTeams)
{
    if (!ownKey.isEmpty()) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).key == ownKey)
                return {i, Found::ByKey};
        }
    }
    // The row the user chose before, by the name it had then.
    for (qsizetype i = 0; i < rows.size() && !keptName.isEmpty(); ++i) {
        if (sameText(rows.at(i).name, keptName))
            return {i, Found::ByName};
    }
    if (ownName.isEmpty())
        return {};
    // The row that names the team exactly wins; else the first row that holds the name ("TV Nord" must not take an
    // earlier "TV Nordheim" when its own row is there), unless another team of the list stands for it ("TSV
    // Weinsberg" in "TSV Weinsberg II", where the list names that team too).
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (sameText(rows.at(i).name, ownName))
            return {i, Found::ByName};
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).name.contains(ownName, Qt::CaseInsensitive) &&
            !namesOpponent(rows.at(i).name, ownName, listTeams))
            return {i, Found::ByName};
    }
    return {};
}

bool namesOpponent(const QString& rowName, const QString& ownName, const QStringList& listTeams)
{
    if (sameText(rowName, ownName))
        return false;
    const auto own = likeness(ownName, rowName);
    for (const QString& other : opponentsOf(ownName, listTeams)) {
        if (sameText(other, rowName) || likeness(other, rowName) > own)
            return true;
    }
    return false;
}

qsizetype guess(const QList<Row>& rows, const QString& ownName, const QStringList& listTeams)
{
    if (ownName.trimmed().isEmpty())
        return -1;
    const QStringList opponents = opponentsOf(ownName, listTeams);
    qsizetype best = -1;
    std::pair<bool, TeamNameFit::Fit> bestLikeness{false, {}};
    bool tied = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& name = rows.at(i).name;
        const auto own = likeness(ownName, name);
        if (!own.first || own.second.kept < kClearlyKept)
            continue;
        // A row another team of the list fits as well is that team's as likely as ours: never proposed.
        const bool contested = std::any_of(opponents.cbegin(), opponents.cend(), [&](const QString& other) {
            return sameText(other, name) || likeness(other, name) >= own;
        });
        if (contested)
            continue;
        if (best < 0 || own > bestLikeness) {
            best = i;
            bestLikeness = own;
            tied = false;
        } else if (own == bestLikeness) {
            tied = true;
        }
    }
    return tied ? -1 : best;
}

} // namespace OwnTableRow
