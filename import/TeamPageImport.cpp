#include "import/TeamPageImport.h"

#include "core/LeagueTeamStore.h"
#include "core/MyFunctions.h"
#include "import/OwnTableRow.h"
#include "import/PageReader.h"
#include "import/PortalAddress.h"
#include "import/PortalTraits.h"
#include "import/RawData.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"
#include "import/TextValue.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// A text with the first occurrence of `part` taken out; unchanged when it holds none.
QString withoutFirst(const QString& text, const QString& part)
{
    const qsizetype at = text.indexOf(part);
    if (at < 0 || part.isEmpty())
        return text;
    QString result = text;
    result.remove(at, part.size());
    return result;
}

QString at(const QStringList& list, qsizetype index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "&amp;", "&#38;", "&#x26;" and the named references a portal link may carry, decoded to their characters.
QString decodeEntities(const QString& text)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("auml"), QStringLiteral("ä")},  {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},  {QStringLiteral("Auml"), QStringLiteral("Ä")},
        {QStringLiteral("Ouml"), QStringLiteral("Ö")},  {QStringLiteral("Uuml"), QStringLiteral("Ü")},
        {QStringLiteral("szlig"), QStringLiteral("ß")},
    };
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype end = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (end < 0 || end - i > 12) {
            result.append(c);
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        QString decoded;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X')
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t ucs4 = code;
                decoded = QString::fromUcs4(&ucs4, 1);
            }
        } else {
            decoded = named.value(name);
        }
        if (decoded.isEmpty()) {
            result.append(c);
            ++i;
            continue;
        }
        result.append(decoded);
        i = end + 1;
    }
    return result;
}

// The item names of the portal's rule set of a kind, so blocks are read by the names in force.
QStringList itemNames(Portal portal, const QString& kind, const QStringList& fallback)
{
    const Result<RuleTable> table = RuleParser().ImportXML(RuleSets::forPortal(portal, kind));
    if (!table.ok())
        return fallback;
    QStringList names;
    for (const RuleTable::Entry& item : table.value.items())
        names.append(item.first);
    return names.isEmpty() ? fallback : names;
}

// Cell k of a row's cell lines: trimmed, less the first `prefix` and the first "</td>"; empty text past the end.
QString cell(const QStringList& cells, qsizetype k, const QString& prefix)
{
    return withoutFirst(withoutFirst(at(cells, k).trimmed(), prefix), QStringLiteral("</td>"));
}

// Stable, without regard to letter case: names that differ only in case keep their page order.
void sortNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// The most frequent name of a sorted list; of equally frequent names the first in sorted order.
QString mostFrequent(const QStringList& sorted)
{
    QString current = at(sorted, 0);
    qint64 run = 0;
    qint64 best = 0;
    QString own;
    for (const QString& name : sorted) {
        if (sameText(name, current)) {
            ++run;
        } else {
            if (run > best) {
                best = run;
                own = current;
            }
            current = name;
            run = 1;
        }
    }
    if (run > best)
        own = current;
    return own;
}

QStringList distinctNames(const QStringList& sorted)
{
    QStringList result;
    QString last;
    for (const QString& name : sorted) {
        if (!sameText(name, last)) {
            result.append(name);
            last = name;
        }
    }
    return result;
}

// What nuLiga writes in the opponent cell of a round without a game.
QString byeName()
{
    return QStringLiteral("spielfrei");
}

} // namespace

TeamPageImport::TeamPageImport(const PageReader& reader, Database& db, MannschaftPtr team)
    : m_reader(reader), m_db(db), m_team(std::move(team))
{
}

QString TeamPageImport::msgNoGameList()
{
    return QStringLiteral("FEHLER: Konnte Mannschaften nicht ermitteln!");
}

QString TeamPageImport::msgNoTeams()
{
    return QStringLiteral("Fehler: Kann Mannschaften nicht erkennen. \n\nHast Du die Mannschaftsseite angegeben?");
}

QString TeamPageImport::msgOffline()
{
    return QStringLiteral("Keine Verbindung zum Internet!");
}

QString TeamPageImport::msgNoTable()
{
    return QStringLiteral("Fehler: Konnte die Tabelle nicht lesen!");
}

QString TeamPageImport::msgNoTeamKey()
{
    return QStringLiteral(
        "Fehler: Konnte den Link der Mannschaft in der Tabelle nicht lesen! Die Mannschaft wurde nicht gespeichert.");
}

QString TeamPageImport::msgNoLeague()
{
    return QStringLiteral(
        "Fehler: Konnte Liga und Saison nicht lesen! Die Mannschaften der Liga wurden nicht gespeichert.");
}

QString TeamPageImport::msgOpponentChosen(const QString& row)
{
    return QStringLiteral("Fehler: Der gewählte Verein \"%1\" ist laut Spielplan ein Gegner der Mannschaft!").arg(row);
}

QString TeamPageImport::msgNoClubChosen()
{
    return QStringLiteral("Fehler: Kein Verein ausgewählt!");
}

QString TeamPageImport::teamPageAddress(const MannschaftObj& team)
{
    if (!team.lkFull.isEmpty())
        return team.lkFull;
    return PortalAddress::teamPage(team.portal(), team.lkMannschaft);
}

void TeamPageImport::changed()
{
    if (m_headersChanged)
        m_headersChanged();
}

void TeamPageImport::reached(HeaderStage stage)
{
    m_headerStage = stage;
    changed();
}

// ---- the whole step -----------------------------------------------------------------------------------------------

Result<QString> TeamPageImport::rawData(const QString& kind, const QString& address)
{
    const QString rules = RuleSets::forPortal(m_reader.portal(), kind);
    if (rules.isEmpty())
        return {};
    // The team page serves the game list, the table link and (outside SIS-Handball) the table and the league; the
    // SIS-Handball table page serves the table and the league. Each is asked for once; a page that did not come is
    // asked for again by the next rule set that needs it, as before.
    QString page = m_pages.value(address);
    if (page.isEmpty()) {
        Result<QString> fetched = m_reader.fetchPage(rules, address);
        if (!fetched.ok())
            return fetched;
        page = std::move(fetched.value);
        if (!address.isEmpty())
            m_pages.insert(address, page);
    }
    Result<QString> raw = m_reader.applyRules(rules, page);
    raw.value = RuleParser::trimmed(raw.value);
    return raw;
}

QString TeamPageImport::teamPage() const
{
    return m_pages.value(LinkMannschaftsseite);
}

Result<QStringList> TeamPageImport::GetHeaders()
{
    m_pages.clear();
    m_headerStage = HeaderStage::Nothing;
    isFinished = false;
    MeineMannschaft.clear();
    changed();

    const bool online = MyFunctions::IsConnected();
    m_offline = !online;
    changed();

    if (m_team->SaisonIsFinished || !online)
        return storedValues(online);
    if (const Result<void> read = readGameList(); !read.ok())
        return Failed::of(read);
    if (const Result<void> read = readTable(); !read.ok())
        return Failed::of(read);
    if (m_team->lkFull.isEmpty())
        return {};
    return storeLeagueTeams();
}

Result<QStringList> TeamPageImport::storedValues(bool online)
{
    MannschaftObj& team = *m_team;
    MeineMannschaft = team.MeineMannschaft;
    const qint64 played = TextValue::valueOf(team.SpieleGespielt.section(u'/', 0, 0));
    SpielGesamtOffiziell = played;
    team.Spieltag = played;
    Tore = team.Tore;
    ToreDiff = team.ToreDiff;
    reached(HeaderStage::Complete);
    if (!online)
        return {{msgOffline()}};
    return {};
}

// ---- the game list and the own team -------------------------------------------------------------------------------

Result<void> TeamPageImport::readGameList()
{
    MannschaftObj& team = *m_team;
    const Result<QString> read = rawData(QStringLiteral("Mannschaften"), LinkMannschaftsseite);
    QString raw = read.value;
    if (raw.isEmpty()) {
        // A bound that stopped the reading, or a certificate that did not hold, says why; the general text would send
        // the user looking elsewhere.
        const bool saysWhy = read.failedWith(Failure::Bound) || read.failedWith(Failure::Certificate);
        return Failed{saysWhy ? read.error : msgNoGameList()};
    }
    raw = RawData::withoutName(raw, QStringLiteral("Mannschaften"));
    raw.remove(u'\n');
    QStringList names = RawData::blocks(raw);
    if (names.size() < 3) {
        return Failed{msgNoTeams()};
    }
    names.removeLast();
    if (const PortalTraits* portal = PortalTraits::find(team.portal()))
        names = portal->gameListTeams(names);
    // A page whose cells no longer match leaves no name at all: there is no own team to take.
    if (std::all_of(names.cbegin(), names.cend(), [](const QString& name) { return name.isEmpty(); })) {
        return Failed{msgNoTeams()};
    }
    SpielGesamtOffiziell = names.size() / 2;
    // The league's teams as the game list names them, the own team included: the count behind the nuLiga place, and
    // the teams whose table rows are not the own team's.
    const OwnTeam listed = ownTeamOf(names);
    m_listTeams = listed.alle;

    if (!team.lkFull.isEmpty()) {
        team.MeineMannschaft = listed.name;
        MeineMannschaft = team.MeineMannschaft;
        team.Alle = listed.alle;
    } else {
        MeineMannschaft = team.MeineMannschaft;
    }
    reached(HeaderStage::OwnTeam);
    return {};
}

TeamPageImport::OwnTeam TeamPageImport::ownTeamOf(QStringList names)
{
    sortNames(names);
    return {mostFrequent(names), distinctNames(names)};
}

TeamPageImport::Games TeamPageImport::gamesOf(Portal portal, const QString& games, qint64 scheduled)
{
    Games result;
    // Whether the games cell holds the total too is the portal's: its standing function calls this with its own value.
    switch (portal) {
    case Portal::Sis:
        result.played = TextValue::valueOf(games.section(u'/', 0, 0));
        result.total = TextValue::valueOf(games.section(u'/', 1, 1));
        // Without "/" or with a total of 0 the cell says nothing about the season's end; a season marked finished
        // is never read again.
        result.finished = games.contains(u'/') && result.total > 0 && result.played == result.total;
        return result;
    case Portal::H4a:
    case Portal::Nuliga:
    case Portal::None:
        break;
    }
    result.played = TextValue::valueOf(games);
    result.total = scheduled;
    result.finished = result.total > 0 && result.played == result.total;
    return result;
}

QStringList TeamPageImport::h4aMannschaften(const QStringList& names)
{
    const QString first = names.size() >= 2 ? names.first() : QString();
    QStringList result;
    // Compared without regard to letter case, like every other name of the game list.
    for (const QString& name : names) {
        if (first.isEmpty() ? !name.isEmpty() : !sameText(name, first))
            result.append(name);
    }
    return result;
}

QStringList TeamPageImport::nuLigaMannschaften(const QStringList& blocks)
{
    const QString marker = QStringLiteral("<td nowrap=nowrap>");
    QStringList result;
    for (QString block : blocks) {
        block.remove(u'\n');
        block.remove(u'\t');
        block.remove(u'"');
        const QStringList fields = block.split(marker);
        const QString home = at(fields, 1).section(QStringLiteral("</td>"), 0, 0).trimmed();
        const QString guest = at(fields, 2).section(QStringLiteral("&nbsp;"), 0, 0).trimmed();
        // A bye row of a league with an odd number of teams ("spielfrei" in the opponent cell) is no game, and
        // "spielfrei" no team.
        if (sameText(home, byeName()) || sameText(guest, byeName()))
            continue;
        if (!home.isEmpty())
            result.append(home);
        if (!guest.isEmpty())
            result.append(guest);
    }
    return result;
}

// ---- the league table ---------------------------------------------------------------------------------------------

Result<void> TeamPageImport::readTable()
{
    MannschaftObj& team = *m_team;
    const Portal portal = team.portal();
    const PortalTraits* traits = PortalTraits::find(portal);
    // The last failure of the table's readings: it says why the table or the league could not be read (a page that
    // did not come, a link or a rule set that gave nothing), where the general texts would send the user elsewhere.
    QString failure;
    const auto read = [this, &failure](const QString& kind, const QString& address) {
        Result<QString> raw = rawData(kind, address);
        if (!raw.ok())
            failure = raw.error;
        return raw.value;
    };
    QString leagueKey;
    if (traits && traits->tableOnOwnPage) {
        QString key = read(QStringLiteral("LinkTabelle"), LinkMannschaftsseite);
        // Only the first block names the league: a page with two table links must not glue the second onto it.
        key = withoutFirst(key, QStringLiteral("LinkTabelle: "));
        key = RawData::firstBlock(key);
        leagueKey = decodeEntities(key.trimmed());
    }
    const QString address = PortalAddress::table(portal, LinkMannschaftsseite, leagueKey);
    const QString table = read(QStringLiteral("Tabelle"), address);
    const QStringList names = itemNames(portal, QStringLiteral("Tabelle"),
                                        {QStringLiteral("Platz"), QStringLiteral("LinkMannschaft"),
                                         QStringLiteral("Mannschaft"), QStringLiteral("SpieleGUVToreDiffPunkte")});
    if (traits && !traits->standingFromOwnRow) {
        const RawData::Block block(RawData::firstBlock(table).trimmed(), names);
        // nuLiga's standing box names the place only; the count is that of the teams in the game list (half its
        // games would be one short in a double round robin and wrong in a single one).
        const QString place = block.value(QStringLiteral("Platz")) + u'/' + QString::number(m_listTeams.size());
        team.Platz = place;
        team.lkMannschaft = LinkMannschaftsseite;
        takeStanding(traits->standing(block.lines(QStringLiteral("SpieleGUVToreDiffPunkte")), SpielGesamtOffiziell));
    } else {
        if (const Result<void> own = readOwnRow(table, failure); !own.ok())
            return own;
    }
    const QString league = read(QStringLiteral("LigaSaison"), address);
    readLigaSaison(league);
    // The league's teams of a registration are stored under league and season; a page that did not arrive would
    // store them under empty ones, where no later registration of the same league finds them.
    if (!m_team->lkFull.isEmpty() && league.isEmpty())
        return Failed{failure.isEmpty() ? msgNoLeague() : failure};
    return {};
}

Result<void> TeamPageImport::readOwnRow(const QString& table, const QString& failure)
{
    MannschaftObj& team = *m_team;
    const QStringList names = itemNames(team.portal(), QStringLiteral("Tabelle"),
                                        {QStringLiteral("Platz"), QStringLiteral("LinkMannschaft"),
                                         QStringLiteral("Mannschaft"), QStringLiteral("SpieleGUVToreDiffPunkte")});
    QStringList rows = RawData::blocks(table);
    rows.removeLast();
    // Without a row the chooser would offer nothing to choose and no way out.
    if (rows.isEmpty())
        return Failed{failure.isEmpty() ? msgNoTable() : failure};
    QList<RawData::Block> blocks;
    QList<OwnTableRow::Row> tableRows;
    for (const QString& row : rows) {
        blocks.append(RawData::Block(row.trimmed(), names));
        tableRows.append(
            {blocks.last().value(QStringLiteral("Mannschaft")),
             PortalAddress::teamKey(team.portal(), blocks.last().value(QStringLiteral("LinkMannschaft")))});
    }

    // The team's key: the typed address's at a registration, the stored one later.
    const QString ownKey =
        PortalAddress::teamKey(team.portal(), team.lkFull.isEmpty() ? team.lkMannschaft : team.lkFull);
    // The table's name kept from an earlier opening tells the row where no row carries the key.
    const QString kept = team.lkFull.isEmpty() ? team.MeineMannschaftShort : QString();
    const OwnTableRow::Pick pick = OwnTableRow::find(tableRows, ownKey, kept, MeineMannschaft, m_listTeams);
    qsizetype own = pick.row;
    const qsizetype scanned = own < 0 ? rows.size() : own;
    for (qsizetype i = 0; i < scanned; ++i)
        arrVereine.append(tableRows.at(i).name);
    if (own < 0) {
        const qsizetype guessed = OwnTableRow::guess(tableRows, MeineMannschaft, m_listTeams);
        const QString guess = guessed < 0 ? QString() : tableRows.at(guessed).name;
        team.MeineMannschaftShort = guess;
        const qint64 chosen = m_chooser ? m_chooser(team.MeineMannschaft, arrVereine, guess) : -1;
        if (chosen < 0 || chosen >= rows.size() || chosen >= arrVereine.size())
            return Failed{msgNoClubChosen()};
        // A row another team of the game list stands for is that team's: its key and standing never become ours.
        if (OwnTableRow::namesOpponent(tableRows.at(chosen).name, MeineMannschaft, m_listTeams))
            return Failed{msgOpponentChosen(tableRows.at(chosen).name)};
        idxVereinAbk = chosen;
        team.MeineMannschaftShort = arrVereine.at(chosen);
        own = chosen;
    } else {
        // The table's name of the team where it differs from the list's, as a choice would have given it: the
        // analysis knows the team by both, and the file keeps it for the openings to come.
        const QString& tabled = tableRows.at(own).name;
        team.MeineMannschaftShort = sameText(tabled, MeineMannschaft) ? QString() : tabled;
    }

    const QString place = QString::number(own + 1) + u'/' + QString::number(rows.size());
    team.Platz = place;
    const RawData::Block& found = blocks.at(own);
    // A stored team whose row carries no link keeps its key: it names the team page of every later opening.
    if (const QString link = found.value(QStringLiteral("LinkMannschaft")); !link.isEmpty() || !team.lkFull.isEmpty())
        team.lkMannschaft = link;
    const QStringList cells = found.lines(QStringLiteral("SpieleGUVToreDiffPunkte"));
    // Only a portal's own rows come this far: Portal::None has no rule sets, so no table.
    const PortalTraits* portal = PortalTraits::find(team.portal());
    if (!portal)
        return Failed{msgNoTable()};
    const Standing standing = portal->standing(cells, SpielGesamtOffiziell);
    // A row that counts the games (SIS-Handball's): the game list's count gives way to it.
    if (portal->standingCountsGames)
        SpielGesamtOffiziell = standing.counts.played;
    takeStanding(standing);
    return {};
}

TeamPageImport::Standing TeamPageImport::standingSis(const QStringList& cells, qint64 scheduled)
{
    Standing s;
    const QString td = QStringLiteral("<td>");
    s.games = cell(cells, 0, td);
    s.counts = gamesOf(Portal::Sis, s.games, scheduled);
    s.guv = cell(cells, 1, td) + u'/' + cell(cells, 2, td) + u'/' + cell(cells, 3, td);
    s.goals = cell(cells, 4, td);
    const QString difference = cell(cells, 5, td);
    s.difference = TextValue::valueOf(difference);
    s.points = cell(cells, 6, td);
    return s;
}

TeamPageImport::Standing TeamPageImport::standingH4a(const QStringList& cells, qint64 scheduled)
{
    Standing s;
    const QString gac = QStringLiteral("<td class=\"gac\">");
    const QString gasr = QStringLiteral("<td class=\"gasr\">");
    const QString gasl = QStringLiteral("<td class=\"gasl\">");
    // The first line after the team link holds only the link cell's close; the figures follow, one cell a line.
    const QString games = cell(cells, 1, gac);
    s.counts = gamesOf(Portal::H4a, games, scheduled);
    s.games = games + u'/' + QString::number(scheduled);
    s.guv = cell(cells, 2, gac) + u'/' + cell(cells, 3, gac) + u'/' + cell(cells, 4, gac);
    const QString goalsFor = cell(cells, 5, gasr);
    const QString goalsAgainst = cell(cells, 7, gasl);
    s.goals = goalsFor + u':' + goalsAgainst;
    s.difference = TextValue::minus(TextValue::valueOf(goalsFor), TextValue::valueOf(goalsAgainst));
    s.points = cell(cells, 8, gasr) + u':' + cell(cells, 10, gasl);
    return s;
}

TeamPageImport::Standing TeamPageImport::standingNuliga(const QStringList& cells, qint64 scheduled)
{
    Standing s;
    // The standing's lines after "SpieleGUVToreDiffPunkte: ": points, then goals, won, drawn and lost at fixed
    // distances, with the page's captions between them.
    s.points = at(cells, 0).trimmed();
    s.goals = at(cells, 2).trimmed();
    s.difference = TextValue::minus(TextValue::valueOf(s.goals.section(u':', 0, 0)),
                                    TextValue::valueOf(s.goals.section(u':', 1, 1)));
    const QString won = at(cells, 5).trimmed();
    const QString drawn = at(cells, 7).trimmed();
    const QString lost = at(cells, 9).trimmed();
    qint64 played = 0;
    for (const QString& count : {won, drawn, lost}) {
        // Page figures may be digit runs of any length; the sum saturates like the values do.
        if (__builtin_add_overflow(played, TextValue::valueOf(count), &played))
            played = std::numeric_limits<qint64>::max();
    }
    s.counts = gamesOf(Portal::Nuliga, QString::number(played), scheduled);
    s.games = QString::number(played) + u'/' + QString::number(scheduled);
    s.guv = won + u'/' + drawn + u'/' + lost;
    return s;
}

void TeamPageImport::takeStanding(const Standing& standing)
{
    MannschaftObj& team = *m_team;
    team.SpieleGespielt = standing.games;
    team.Spieltag = standing.counts.played;
    if (standing.counts.finished)
        team.SaisonIsFinished = true;
    team.SpieleGUV = standing.guv;
    team.Tore = standing.goals;
    team.ToreDiff = standing.difference;
    team.Punkte = standing.points;
    Tore = standing.goals;
    ToreDiff = standing.difference;
    reached(HeaderStage::Standing);
}

void TeamPageImport::readLigaSaison(const QString& text)
{
    MannschaftObj& team = *m_team;
    const RawData::Block block(RawData::firstBlock(text).trimmed(), {QStringLiteral("Liga"), QStringLiteral("Saison")});
    const QString league = block.value(QStringLiteral("Liga"));
    team.Liga = league;
    QString season = block.value(QStringLiteral("Saison"));
    const qsizetype century = season.indexOf(QStringLiteral("20"));
    if (century >= 0)
        season = season.mid(century);
    team.Saison = season;
    // Also without a page: the rows then show league and season empty, as this opening knows none.
    reached(HeaderStage::Complete);
}

// ---- the league's teams in the database ---------------------------------------------------------------------------

Result<QStringList> TeamPageImport::storeLeagueTeams()
{
    MannschaftObj& team = *m_team;
    // Games stored under a team without a key would belong to a team the list never shows.
    if (team.lkMannschaft.isEmpty())
        return Failed{msgNoTeamKey()};
    const Result<LeagueTeamStore::Stored> stored = LeagueTeamStore(m_db).storeTeams(team, MeineMannschaft);
    Result<QStringList> said;
    // A standing that could not be written is said, and the league's teams are stored all the same.
    if (!stored.value.standing.ok())
        said.value.append(stored.value.standing.error);
    said.error = stored.error;
    said.failure = stored.failure;
    return said;
}

Result<void> TeamPageImport::DBUpdateMannschaft()
{
    return LeagueTeamStore(m_db).storeStanding(*m_team);
}
