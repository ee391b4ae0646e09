#include "analysis/HeatMapData.h"

#include "core/Database.h"
#include "import/TextValue.h"

#include <algorithm>
#include <cmath>

const QString HeatMapData::kAlleSpiele = QStringLiteral("Alle Spiele");
const QString HeatMapData::kDieLetzten = QStringLiteral("Die letzten ...");
const QString HeatMapData::kDieErsten = QStringLiteral("Die ersten ...");
const QString HeatMapData::kAuswahl = QStringLiteral("Auswahl");
const QString HeatMapData::kUnbekannt = QStringLiteral("Unbekannt");
const QString HeatMapData::kM7Gesamt = QStringLiteral("m7Gesamt");
const QString HeatMapData::kM7Verwandelt = QStringLiteral("m7Verwandelt");

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "?, ?, ?" for the games' ids.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// The number a typed text begins with, blanks around it allowed.
qint64 numberOf(const QString& text)
{
    return TextValue::valueOf(QStringView(text).trimmed());
}

void appendOnce(QList<qint64>& games, qint64 id)
{
    if (!games.contains(id))
        games.append(id);
}

// The map of a builder that draws an empty one where the goal statement failed.
Result<HeatMapTable> orEmpty(const Result<std::optional<HeatMapTable>>& computed)
{
    return {computed.value.value_or(HeatMapTable()), computed.error, computed.failure};
}

// A builder's map, which is always there, as one that may be missing.
Result<std::optional<HeatMapTable>> maybe(Result<HeatMapTable> map)
{
    return {std::move(map.value), map.error, map.failure};
}

} // namespace

HeatMapData::HeatMapData(Database& db, qint64 idMannschaft) : m_db(db), m_idMannschaft(idMannschaft) {}

bool HeatMapData::waitsForText(const Selection& selection)
{
    return !same(selection.item, kAlleSpiele) && selection.text.isEmpty();
}

qint64 HeatMapData::average(double sum, qint64 games)
{
    if (games <= 0)
        return 0;
    return qint64(std::llround(sum / double(games)));
}

HeatMapData::Map HeatMapData::GetPosTore(const QString& code, const Selection& selection)
{
    if (waitsForText(selection))
        return {};
    Result<std::optional<HeatMapTable>> d;
    if (same(selection.item, kDieLetzten) || same(selection.item, kDieErsten))
        d = maybe(GetToreSpieleEingrenzung(code, selection));
    else if (same(selection.item, kAuswahl))
        d = maybe(GetToreSpieleAuswahl(code, selection));
    else
        d = GetToreSpieleAlle(code, selection);
    Map map;
    if (!d.ok())
        map.messages.append(d.error);
    if (!d.value) {
        map.messages.append(QStringLiteral("Keine Daten gefunden!"));
        map.table = HeatMapTable();
        return map;
    }
    map.table = std::move(d.value);
    map.table->pos = code;
    return map;
}

Result<std::optional<HeatMapTable>> HeatMapData::GetToreSpieleAlle(const QString& code, const Selection& selection)
{
    QList<qint64> games;
    for (qint64 id : selection.arrSpiele)
        appendOnce(games, id);
    // Without a game there is no average: nothing to draw rather than a division by zero.
    if (games.isEmpty())
        return {HeatMapTable()};
    return compute(code, games, selection.mainPositions, QStringLiteral("GetToreSpieleAlle"), false);
}

QList<qint64> HeatMapData::countedGames(const Selection& selection)
{
    const qint64 n = numberOf(selection.text);
    QList<qint64> games;
    if (n <= 0)
        return games;
    const qsizetype all = selection.arrSpiele.size();
    const qsizetype taken = qsizetype(std::min<qint64>(n, all));
    // The team window's order is the season's order; the database ids follow the order in which any team of the
    // league was analysed, so they cannot tell first from last.
    const bool last = same(selection.item, kDieLetzten);
    for (qsizetype i = 0; i < taken; ++i)
        appendOnce(games, selection.arrSpiele.at(last ? all - 1 - i : i));
    return games;
}

Result<HeatMapTable> HeatMapData::GetToreSpieleEingrenzung(const QString& code, const Selection& selection)
{
    const QList<qint64> games = countedGames(selection);
    if (games.isEmpty())
        return {};
    return orEmpty(compute(code, games, selection.mainPositions, QStringLiteral("GetToreSpieleEingrenzung"), true));
}

Result<HeatMapTable> HeatMapData::GetToreSpieleAuswahl(const QString& code, const Selection& selection)
{
    QList<qint64> games;
    const QStringList entries = selection.text.split(u';');
    for (const QString& entry : entries) {
        const qint64 k = numberOf(entry);
        if (k <= 0)
            return Failed{QStringLiteral("Hoppla: Ungültige Zahl! Bitte trenne einzelne Spiele durch Semikolon!")};
        if (k > selection.arrSpiele.size())
            return Failed{QStringLiteral("Hoppla: Das Spiel Nr. ") + QString::number(k) +
                          QStringLiteral(" kenne ich nicht!")};
        // A game named twice counts once, in its lines and in the divisor.
        appendOnce(games, selection.arrSpiele.at(qsizetype(k - 1)));
    }
    if (games.isEmpty())
        return {};
    return orEmpty(compute(code, games, selection.mainPositions, QStringLiteral("GetToreSpieleAuswahl"), true));
}

HeatMapTable HeatMapData::GetFeldTore(const QList<GoalRow>& rows, const QString& code, qint64 games)
{
    HeatMapTable d;
    for (const GoalRow& row : rows) {
        const QString p = row.posHaupt.isEmpty() ? kUnbekannt : row.posHaupt;
        if (code.isEmpty())
            d.insert(p, d.value(p) + row.anzTore);
        else if (same(p, code))
            d.insert(row.Name, row.anzTore, row.id);
    }
    // A position is averaged once from its summed goals, not summed from rounded player averages.
    for (qsizetype i = 0; i < d.size(); ++i)
        d.insert(d.keys().at(i), average(double(d.valueAt(i)), games));
    return d;
}

QList<HeatMapData::GoalRow> HeatMapData::byMainPosition(QList<GoalRow> rows,
                                                        const QHash<qint64, QString>& mainPositions)
{
    for (GoalRow& row : rows) {
        if (const auto shown = mainPositions.constFind(row.id); shown != mainPositions.cend())
            row.posHaupt = *shown;
    }
    // By the codes' characters, as the file sorts its texts, so the circles and the players come in one order
    // whether a main position was read from the file or edited since.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const GoalRow& a, const GoalRow& b) { return a.posHaupt.compare(b.posHaupt) < 0; });
    return rows;
}

Result<std::optional<HeatMapTable>> HeatMapData::compute(const QString& code, const QList<qint64>& games,
                                                         const QHash<qint64, QString>& mainPositions,
                                                         const QString& builder, bool byGoals)
{
    const QString gameFilter =
        QStringLiteral(" AND ( `rSpielerSpiel`.`idSpiel` IN (") + placeholders(games.size()) + QStringLiteral(") ) ");

    // Every player of the team with lines in the games: his main position is the one his season record holds, which
    // an edit may have changed since the run, so the position is chosen here (GetFeldTore), not in the statement.
    Statement goals = m_db.prepare(
        QStringLiteral(
            "SELECT   `tSpieler`.`posHaupt`, SUM( `rSpielerSpiel`.`Tore` )  AS `anzTore`, `tSpieler`.`Name`, "
            "`tSpieler`.`id` FROM     `tSpieler` INNER JOIN `rSpielerSpiel`  ON `tSpieler`.`id` = "
            "`rSpielerSpiel`.`idSpieler` WHERE    ( `tSpieler`.`Rolle` = 'S' ) AND ( "
            "`tSpieler`.`idMannschaft` = ? ) ") +
        gameFilter + QStringLiteral("GROUP BY `tSpieler`.`id` ") +
        (byGoals ? QStringLiteral("ORDER BY `rSpielerSpiel`.`Tore` DESC")
                 : QStringLiteral("ORDER BY `tSpieler`.`id`")));
    int position = 1;
    goals.bind(position++, m_idMannschaft);
    for (qint64 id : games)
        goals.bind(position++, id);
    QList<GoalRow> rows;
    while (goals.next())
        rows.append({goals.text("posHaupt"), goals.integer("anzTore"), goals.text("Name"), goals.integer("id")});
    if (m_db.hasError())
        return Failed{m_db.failure(builder + QStringLiteral(", 1"))};
    rows = byMainPosition(std::move(rows), mainPositions);

    HeatMapTable d = GetFeldTore(rows, code, games.size());
    if (!code.isEmpty())
        return {std::move(d)};

    // Every person of the team counts here, officials included, as the team's 7-metre figures do.
    Statement sevens = m_db.prepare(
        QStringLiteral("SELECT   SUM( `rSpielerSpiel`.`m7Gesamt` )  AS `m7Gesamt`, SUM( `rSpielerSpiel`.`m7Verwandelt` "
                       ")  AS `m7Verwandelt` FROM     `rSpielerSpiel` INNER JOIN `tSpieler`  ON "
                       "`rSpielerSpiel`.`idSpieler` = `tSpieler`.`id` WHERE    ( `tSpieler`.`idMannschaft` = ? ) ") +
        gameFilter);
    position = 1;
    sevens.bind(position++, m_idMannschaft);
    for (qint64 id : games)
        sevens.bind(position++, id);
    const bool row = sevens.next();
    // The goals are drawn without the 7-metre figures, and their failure said.
    if (m_db.hasError())
        return {std::move(d), m_db.failure(builder + QStringLiteral(", 2"))};
    if (row) {
        d.insert(kM7Gesamt, average(sevens.real("m7Gesamt"), games.size()));
        d.insert(kM7Verwandelt, average(sevens.real("m7Verwandelt"), games.size()));
    }
    return {std::move(d)};
}
