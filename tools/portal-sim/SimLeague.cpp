#include "SimLeague.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Whether a team's name ends in its number: a blank and a digit ("MTV Völklingen 2").
bool endsWithTeamNumber(const QString& name)
{
    return name.size() > 2 && name.at(name.size() - 2) == u' ' && name.back().isDigit();
}

// A name as Handball4All's game list writes it: one of more than 14 characters cut short with a dot, the team's number
// kept ("TSV Zizishaus." for "TSV Zizishausen", "TB Neckarstein 2" for "TB Neckarsteinach 2").
QString cutForList(const QString& name)
{
    const QString number = endsWithTeamNumber(name) ? name.right(2) : QString();
    const QString base = name.left(name.size() - number.size());
    return base.size() > 14 ? base.left(13).trimmed() + u'.' + number : name;
}

const char* const kTowns[] = {
    "Mühlheim",     "Würzburg",     "Göttingen",   "Lübeck",    "Überlingen", "Öhringen",     "Füssen",
    "Jülich",       "Düren",        "Lörrach",     "Nürtingen", "Tübingen",   "Bückeburg",    "Gießen",
    "Fürth",        "Königswinter", "Löhne",       "Mölln",     "Schönau",    "Weißenfels",   "Münsingen",
    "Völklingen",   "Gräfelfing",   "Bösingen",    "Höchberg",  "Kürten",     "Rödermark",    "Sülzetal",
    "Straßkirchen", "Oberzüll",     "Dörnigheim",  "Brühl",     "Hünfeld",    "Lüdinghausen", "Märkisch Buchholz",
    "Nörten",       "Pößneck",      "Rüsselsheim", "Sömmerda",  "Tönisvorst", "Usedom",       "Vöhringen",
    "Wächtersbach", "Zülpich",      "Bärnau",      "Ebersbühl", "Flöha",      "Grünstadt",    "Hückeswagen",
    "Ingolstadt",   "Kölleda",      "Lauterbrück", "Mössingen", "Neuötting",  "Oelde",        "Plüderhausen",
};
const char* const kClubPrefixes[] = {"TV",  "TSV", "HSG", "SG",  "TuS", "HC", "SV",  "MTV",
                                     "VfL", "TSG", "HSV", "ASV", "SC",  "TG", "DJK", "Grün-Weiß"};
const char* const kFirstNames[] = {
    "Jonas",   "Lukas",  "Felix",  "Maximilian", "Jörg",   "Sören",   "Björn",    "Jürgen",    "Tobias",
    "Niklas",  "Moritz", "Tim",    "Paul",       "Leon",   "Finn",    "Florian",  "Sebastian", "Malte",
    "Ole",     "Till",   "Hannes", "Jan",        "Kai",    "Nils",    "Rüdiger",  "Günter",    "Matthias",
    "Dominik", "Fabian", "Julian", "Marcel",     "Pascal", "Yannick", "Benedikt", "Lennart",   "Emil",
};
const char* const kSurnames[] = {
    "Müller",   "Schäfer", "Köhler",   "Böhm",   "Krüger",   "Weiß",   "Groß",    "Jäger",   "Schröder",   "Hübner",
    "Möller",   "Günther", "Fröhlich", "Schütz", "Bäcker",   "Wöhler", "Dürr",    "Kühn",    "Löffler",    "Nößler",
    "Ößwald",   "Pfäffle", "Rühl",     "Sänger", "Thümmler", "Vöge",   "Wächter", "Zöllner", "Becker",     "Hoffmann",
    "Wagner",   "Schulz",  "Fischer",  "Meyer",  "Richter",  "Wolf",   "Neumann", "Schwarz", "Zimmermann", "Braun",
    "Hartmann", "Lange",   "Werner",   "Krause", "Lehmann",  "Maier",
};

template <typename T, std::size_t N> constexpr quint32 count(const T (&)[N])
{
    return N;
}

} // namespace

SimLeague::SimLeague(Portal portal, quint32 seed, int gamesPerTeam)
    : m_portal(portal), m_random(seed * 7919u + quint32(portal) * 104729u), m_gamesPerTeam(std::max(2, gamesPerTeam))
{
    setNames();
    makeTeams();
    addRealTraits();
    makeSchedule();
    addEveryPenaltyKind();
    writeTickerNames();
}

SimLeague::SimLeague(Portal portal) : m_portal(portal), m_random(1u), m_gamesPerTeam(4)
{
    setNames();
}

void SimLeague::setNames()
{
    switch (m_portal) {
    case Sis:
        m_name = QStringLiteral("Männer Oberliga Süd");
        m_code = QStringLiteral("M-OL");
        m_key = QStringLiteral("001519505501509501000000000000000003000");
        break;
    case H4a:
        m_name = QStringLiteral("Männer Verbandsliga Nord");
        m_code = QStringLiteral("M-VL");
        m_key = QStringLiteral("104321");
        break;
    case Portal::None: // no league of the stand-in; read as nuLiga
    case Nuliga:
        m_name = QStringLiteral("Männer Landesliga Mitte");
        m_code = QStringLiteral("M-LL");
        m_key = QStringLiteral("301234");
        break;
    }
}

SimLeague SimLeague::fixture(Portal portal)
{
    SimLeague league(portal);
    league.makeFixture();
    return league;
}

void SimLeague::makeFixture()
{
    const auto person = [this](const char* first, const char* last, const QString& jersey) {
        Person p;
        p.name = personName(QString::fromUtf8(first), QString::fromUtf8(last));
        p.jersey = jersey;
        p.official = !jersey.at(0).isDigit();
        return p;
    };
    const char* const clubs[] = {"TSV Musterstadt", "HSG Altdorf", "SG Bergheim", "TuS Celle"};
    for (int t = 0; t < 4; ++t) {
        Team team;
        team.name = QString::fromUtf8(clubs[t]);
        team.shortName = team.name;
        team.key = teamKey(m_portal, t);
        if (t == 0) {
            team.squad = {person("Jonas", "Müller", QStringLiteral("10")),
                          person("Lukas", "Schäfer", QStringLiteral("23")),
                          person("Jürgen", "Krüger", QStringLiteral("A"))};
        } else {
            // The same two names in every opponent: namesakes in three teams of one league.
            team.squad = {person("Tim", "Wolf", QStringLiteral("15")), person("Kai", "Braun", QStringLiteral("A"))};
        }
        m_teams.append(team);
    }

    const auto line = [](int who, int goals, int taken, int scored, int warnings, int twoMinutes,
                         const QStringList& times) {
        Line l;
        l.person = who;
        l.goals = goals;
        l.m7Taken = taken;
        l.m7Scored = scored;
        l.warnings = warnings;
        l.twoMinutes = twoMinutes;
        l.times = times;
        return l;
    };
    const QList<Line> opponent = {line(0, 9, 0, 0, 0, 0, {}), line(1, 0, 0, 0, 0, 0, {})};
    const auto game = [&](int home, int guest, int hg, int gg, int hh, int gh, const char* date,
                          const QList<Line>& own) {
        Game g;
        g.round = int(m_games.size());
        g.home = home;
        g.guest = guest;
        g.played = hg + gg > 0;
        g.homeGoals = hg;
        g.guestGoals = gg;
        g.homeHalf = hh;
        g.guestHalf = gh;
        g.date = QString::fromUtf8(date);
        g.time = QStringLiteral("19:30");
        g.key = gameKey(m_portal, int(m_games.size()));
        g.number = gameNumber(m_portal, int(m_games.size()));
        if (g.played) {
            g.homeLines = home == 0 ? own : opponent;
            g.guestLines = guest == 0 ? own : opponent;
        }
        m_games.append(g);
    };
    // Own figures, goals including the scored 7-metre throws: 0 Müller, 1 Schäfer, 2 Krüger.
    game(0, 1, 30, 25, 15, 12, "07.09.2024",
         {line(0, 8, 3, 2, 1, 0, {QStringLiteral("12:30")}), line(1, 5, 0, 0, 0, 1, {QStringLiteral("40:02")}),
          line(2, 0, 0, 0, 1, 0, {QStringLiteral("21:15")})});
    game(2, 0, 28, 31, 14, 15, "14.09.2024",
         {line(0, 6, 0, 0, 0, 0, {}), line(2, 0, 0, 0, 0, 1, {QStringLiteral("55:10")})});
    game(0, 3, 20, 22, 10, 11, "21.09.2024",
         {line(0, 7, 1, 1, 0, 0, {}), line(1, 4, 0, 0, 0, 2, {QStringLiteral("08:45"), QStringLiteral("33:20")}),
          line(2, 0, 0, 0, 0, 0, {})});
    game(1, 0, 0, 0, 0, 0, "28.09.2024", {});
}

QString SimLeague::gameKey(Portal portal, int i)
{
    switch (portal) {
    case Sis:
        // The live ticker's keys have 39 digits, like the portal's league and team keys.
        return QStringLiteral("00151950550150950100000000000000%1").arg(2200001 + i);
    case H4a:
        return QString::number(3300001 + i);
    case Portal::None: // no league of the stand-in; read as nuLiga
    case Nuliga:
        return QString::number(7400001 + i);
    }
    return {};
}

QString SimLeague::gameNumber(Portal portal, int i)
{
    // Handball4All numbers a league's games with six digits, unrelated to the report's key; nuLiga counts them.
    return QString::number(portal == H4a ? 210001 + i : 1 + i);
}

QString SimLeague::teamKey(Portal portal, int i)
{
    switch (portal) {
    case Sis:
        return QStringLiteral("001519505501509501000000000000000003%1").arg(100 + i);
    case H4a:
        return QStringLiteral("56&score=104321&teamID=%1").arg(581000 + i);
    case Portal::None: // no league of the stand-in; read as nuLiga
    case Nuliga:
        return QString::number(1700000 + i);
    }
    return {};
}

quint32 SimLeague::next(quint32 bound)
{
    return bound == 0 ? 0 : quint32(m_random() % bound);
}

void SimLeague::makeTeams()
{
    // An even number of teams, so every team plays once per round; enough rounds for the season asked for. The
    // nuLiga league has one team fewer, an odd number: in every round one team has a bye.
    int teamCount = std::max(10, (m_gamesPerTeam + 1) / 2 + 1);
    if (teamCount % 2)
        ++teamCount;
    if (m_portal == Nuliga)
        --teamCount;

    QStringList names;
    QSet<quint32> usedTowns;
    while (names.size() < teamCount) {
        const quint32 town = next(count(kTowns));
        QString name =
            QString::fromUtf8(kClubPrefixes[next(count(kClubPrefixes))]) + u' ' + QString::fromUtf8(kTowns[town]);
        if (usedTowns.size() >= int(count(kTowns)))
            name += QStringLiteral(" %1").arg(QChar(char16_t(u'A' + names.size() % 26))); // very long seasons only
        else if (usedTowns.contains(town))
            continue;
        // The import finds the own table row by containment, so no name may hold another one.
        const bool clash = std::any_of(names.cbegin(), names.cend(), [&](const QString& other) {
            return other.contains(name, Qt::CaseInsensitive) || name.contains(other, Qt::CaseInsensitive);
        });
        if (clash)
            continue;
        usedTowns.insert(town);
        names.append(name);
    }

    for (int t = 0; t < teamCount; ++t) {
        Team team;
        team.name = names.at(t);
        team.shortName = team.name;
        team.key = teamKey(m_portal, t);
        // Jersey numbers ascending. nuLiga reports run the persons together and tell one jersey from the figures
        // before it only by the rising order, which stays unambiguous with two-digit numbers throughout.
        QList<int> jerseys;
        const int players = 14 + int(next(3));
        while (jerseys.size() < players) {
            const int jersey = m_portal == Nuliga ? 10 + int(next(90)) : 1 + int(next(99));
            if (!jerseys.contains(jersey))
                jerseys.append(jersey);
        }
        std::sort(jerseys.begin(), jerseys.end());
        QSet<QString> used;
        for (int jersey : jerseys) {
            Person p;
            do {
                const QString first = QString::fromUtf8(kFirstNames[next(count(kFirstNames))]);
                const QString last = QString::fromUtf8(kSurnames[next(count(kSurnames))]);
                p.name = personName(first, last);
            } while (used.contains(p.name));
            used.insert(p.name);
            p.jersey = QString::number(jersey);
            team.squad.append(p);
        }
        const int officials = 2 + int(next(3));
        for (int o = 0; o < officials; ++o) {
            Person p;
            do {
                const QString first = QString::fromUtf8(kFirstNames[next(count(kFirstNames))]);
                const QString last = QString::fromUtf8(kSurnames[next(count(kSurnames))]);
                p.name = personName(first, last);
            } while (used.contains(p.name));
            used.insert(p.name);
            p.jersey = QString(QChar(char16_t(u'A' + o)));
            p.official = true;
            team.squad.append(p);
        }
        m_teams.append(team);
    }
}

void SimLeague::addRealTraits()
{
    // Names that differ only in an umlaut, in the first team's squad: read in the wrong charset they become one.
    Team& first = m_teams[0];
    const auto name = [this](const char* given, const char* family) {
        return personName(QString::fromUtf8(given), QString::fromUtf8(family));
    };
    const QString mueller = name("Moritz", "Müller");
    const QString moeller = name("Moritz", "Möller");
    for (Person& p : first.squad) {
        if (p.name == mueller || p.name == moeller)
            p.name = name("Sven", "Dörfler");
    }
    first.squad[1].name = mueller;
    first.squad[2].name = moeller;

    if (m_portal != H4a)
        return;
    addH4aTeamNames();
    // Handball4All reports name players without a published name "N.N. N.N.", several in one team, each with his
    // own jersey; and one player of the first team changes his number from 24 to 13 after the second round.
    for (Team& team : m_teams) {
        for (int i = 3; i <= 5 && i < team.squad.size(); ++i)
            team.squad[i].name = QStringLiteral("N.N. N.N.");
    }
    QSet<QString> jerseys;
    for (const Person& p : first.squad)
        jerseys.insert(p.jersey);
    Person& changer = first.squad[6];
    for (Person& p : first.squad) {
        if (&p == &changer || p.official || (p.jersey != QStringLiteral("24") && p.jersey != QStringLiteral("13")))
            continue;
        p.jersey = takeFreeJersey(jerseys);
    }
    // A coach who also plays: the first official of the first team bears the name of one of its players, and the
    // reports list him twice, as a player and as an official.
    for (Person& p : first.squad) {
        if (p.official) {
            p.name = first.squad[7].name;
            break;
        }
    }
    changer.name = QStringLiteral("Emmerich, Tobias");
    changer.jersey = QStringLiteral("24");
    changer.newJersey = QStringLiteral("13");
    changer.renumberedFrom = 2;
}

void SimLeague::addH4aTeamNames()
{
    if (m_teams.size() < 10)
        return;
    // The name after the club's prefix: the town ("Märkisch Buchholz" may have a blank).
    const auto town = [](const QString& name) { return name.section(u' ', 1); };
    const auto prefix = [](const QString& name) { return name.section(u' ', 0, 0); };
    // A combined club, both halves abbreviated in the game list ("SG Könd/Tening" for "SG Köndringen/Teningen").
    QString partner;
    for (const char* candidate : kTowns) {
        const QString name = QString::fromUtf8(candidate);
        const bool used = std::any_of(m_teams.cbegin(), m_teams.cend(),
                                      [&](const Team& t) { return t.name.contains(name, Qt::CaseInsensitive); });
        if (!used) {
            partner = name;
            break;
        }
    }
    Team& combined = m_teams[7];
    const QString first = town(combined.name);
    combined.name = QStringLiteral("HSG ") + first + u'/' + partner;
    combined.shortName = QStringLiteral("HSG ") + first.left(4) + u'/' + partner.left(4);
    // A club with a founding year in its long name, which the list leaves out ("TV 1893 Neuhausen/E.").
    Team& founded = m_teams[6];
    founded.shortName = founded.name;
    founded.name = prefix(founded.name) + QStringLiteral(" 1899 ") + town(founded.name);
    // Two teams of one club, told apart only by their number. The one name holds the other; the import takes the
    // table row that names its team exactly before one that holds the name.
    m_teams[8].name = m_teams.at(9).name + QStringLiteral(" 2");
    m_teams[8].shortName = m_teams.at(8).name;
    // The list cuts a longer name short (cutForList). The demo team keeps its name whole, so it is registered without
    // asking for its row of the table.
    for (qsizetype t = 1; t < m_teams.size(); ++t)
        m_teams[t].shortName = cutForList(m_teams.at(t).shortName);
}

QString SimLeague::personName(const QString& given, const QString& family) const
{
    return m_portal == Sis ? given + u' ' + family : family + QStringLiteral(", ") + given;
}

QString SimLeague::takeFreeJersey(QSet<QString>& taken)
{
    for (int free = 99; free > 0; --free) {
        const QString jersey = QString::number(free);
        if (!taken.contains(jersey)) {
            taken.insert(jersey);
            return jersey;
        }
    }
    return {};
}

void SimLeague::makeSchedule()
{
    // With an odd number of teams a placeholder joins the circle; whoever meets it has a bye in that round.
    const int teams = int(m_teams.size());
    const int n = teams % 2 ? teams + 1 : teams;
    QList<int> byes(teams, 0);
    const int rounds = m_gamesPerTeam;
    const int unplayed = std::max(2, rounds / 5);
    const QDate start(2024, 9, 7);
    int scheduled = 0; // games drawn so far
    // Circle method: team 0 stays, the others rotate; the second half mirrors the first with home and guest
    // swapped, so every pairing is played once at each ground and a team plays half its games at home.
    for (int r = 0; r < rounds; ++r) {
        const int half = r % (n - 1);
        const bool second = (r / (n - 1)) % 2 == 1;
        QList<int> circle;
        for (int i = 1; i < n; ++i)
            circle.append(1 + (i - 1 + half) % (n - 1));
        circle.prepend(0);
        for (int i = 0; i < n / 2; ++i) {
            int a = circle.at(i);
            int b = circle.at(n - 1 - i);
            // Team 0 alternates between home and away within a half.
            const bool swapInFirstHalf = i == 0 && half % 2;
            if (swapInFirstHalf != second)
                std::swap(a, b);
            if (a >= teams || b >= teams) {
                Bye bye;
                bye.round = r;
                bye.team = a >= teams ? b : a;
                bye.home = b >= teams;
                bye.hallLink = byes[bye.team]++ % 2 == 0;
                bye.date = start.addDays(7 * r).toString(QStringLiteral("dd.MM.yyyy"));
                m_byes.append(bye);
                continue;
            }
            Game game;
            game.round = r;
            game.home = a;
            game.guest = b;
            game.date = start.addDays(7 * r + (i % 2)).toString(QStringLiteral("dd.MM.yyyy"));
            game.time =
                i % 3 == 0 ? QStringLiteral("19:30") : (i % 3 == 1 ? QStringLiteral("18:00") : QStringLiteral("17:00"));
            game.key = gameKey(m_portal, scheduled);
            game.number = gameNumber(m_portal, scheduled);
            ++scheduled;
            game.played = r < rounds - unplayed;
            if (game.played)
                playGame(game);
            m_games.append(game);
        }
    }
}

void SimLeague::addEveryPenaltyKind()
{
    // A player of the first team is warned, suspended and then disqualified in its first played game: one penalty
    // of each kind in one line. Set after the season is drawn, so every other figure stays as the seed made it.
    for (Game& game : m_games) {
        if (!game.played || (game.home != 0 && game.guest != 0))
            continue;
        Line& line = (game.home == 0 ? game.homeLines : game.guestLines)[1]; // the goalkeeper is line 0
        line.warnings = 1;
        line.twoMinutes = 1;
        line.disqualifications = 1;
        line.times = {QStringLiteral("12:05"), QStringLiteral("31:40"), QStringLiteral("48:20")};
        return;
    }
}

void SimLeague::writeTickerNames()
{
    if (m_portal != Sis)
        return;
    // The live ticker writes "SURNAME, First", typed by hand: mostly in capitals, some in mixed case.
    QString mixedFifth; // the first team's fifth squad place in mixed case, for its second spelling below
    for (qsizetype t = 0; t < m_teams.size(); ++t) {
        for (qsizetype i = 0; i < m_teams.at(t).squad.size(); ++i) {
            Person& p = m_teams[t].squad[i];
            const QString mixed = p.name.section(u' ', 1) + QStringLiteral(", ") + p.name.section(u' ', 0, 0);
            if (t == 0 && i == 4)
                mixedFifth = mixed;
            p.name = i % 4 == 3 ? mixed : mixed.toUpper();
        }
    }
    // One person of the first team in two spellings, from his second game on in a spelling of its own: the fifth
    // squad place in mixed case instead of capitals ("Stephany, Christian" for "STEPHANY, CHRISTIAN"), the fourth
    // without the blank after the comma ("Murselji,Raif" for "Murselji, Raif").
    Team& team = m_teams[0];
    const auto respell = [&](int person, const QString& spelled) {
        if (person >= team.squad.size())
            return;
        Person twin = team.squad.at(person);
        twin.name = spelled;
        const int at = int(team.squad.size());
        team.squad.append(twin);
        int seen = 0;
        for (int index : gamesOf(0)) {
            Game& g = m_games[index];
            for (Line& line : g.home == 0 ? g.homeLines : g.guestLines) {
                if (line.person == person && seen++ > 0)
                    line.person = at;
            }
        }
    };
    if (team.squad.size() > 4) {
        respell(4, mixedFifth);
        respell(3, QString(team.squad.at(3).name).replace(QStringLiteral(", "), QStringLiteral(",")));
    }
}

void SimLeague::playGame(Game& game)
{
    game.homeGoals = 20 + int(next(16)) + 1;
    game.guestGoals = 20 + int(next(16));
    game.homeHalf = std::min(game.homeGoals, game.homeGoals / 2 + int(next(5)) - 2);
    game.guestHalf = std::min(game.guestGoals, game.guestGoals / 2 + int(next(5)) - 2);
    game.homeLines = makeLines(game.home, game.homeGoals);
    game.guestLines = makeLines(game.guest, game.guestGoals);
}

QString SimLeague::penaltyTime()
{
    return QStringLiteral("%1:%2").arg(1 + next(59), 2, 10, QLatin1Char('0')).arg(next(60), 2, 10, QLatin1Char('0'));
}

QList<SimLeague::Line> SimLeague::makeLines(int teamIndex, int goals)
{
    const Team& team = m_teams.at(teamIndex);
    QList<int> players;
    QList<int> officials;
    for (int i = 0; i < team.squad.size(); ++i)
        (team.squad.at(i).official ? officials : players).append(i);
    // Up to 14 players dress; the first one (lowest number) keeps goal and rarely scores.
    while (players.size() > 14)
        players.removeAt(1 + int(next(quint32(players.size() - 1))));

    QList<Line> lines;
    for (int p : players) {
        Line line;
        line.person = p;
        lines.append(line);
    }
    // Goals go to field players, weighted so a few backs score most.
    QList<int> weights;
    for (int i = 0; i < lines.size(); ++i)
        weights.append(i == 0 ? 0 : 1 + int(next(6)));
    int total = 0;
    for (int w : weights)
        total += w;
    for (int g = 0; g < goals; ++g) {
        int pick = int(next(quint32(total)));
        int i = 0;
        while (pick >= weights.at(i)) {
            pick -= weights.at(i);
            ++i;
        }
        ++lines[i].goals;
    }
    // In the nuLiga person text the last player's goals stand right before the first official's letter; the reader
    // splits them off by the rising jersey order only while they stay below his (two-digit) number.
    if (m_portal == Nuliga && lines.size() > 2) {
        while (lines.last().goals > 9) {
            --lines.last().goals;
            ++lines[1 + int(next(quint32(lines.size() - 2)))].goals;
        }
    }
    // Seven-metre throws: one taker, scored ones are part of his goals. A total ending in 0 with throws would read
    // ambiguously in the nuLiga person text, so such a player takes none.
    int taker = 1;
    for (int i = 1; i < lines.size(); ++i)
        if (lines.at(i).goals > lines.at(taker).goals)
            taker = i;
    Line& t = lines[taker];
    if (t.goals > 0 && t.goals % 10 != 0) {
        t.m7Scored = int(next(quint32(std::min(t.goals, 6) + 1)));
        t.m7Taken = std::min(9, t.m7Scored + int(next(3)));
    }
    // Penalties.
    int warnings = 0;
    for (Line& line : lines) {
        if (warnings < 3 && next(100) < 15) {
            line.warnings = 1;
            ++warnings;
        }
        if (next(100) < 18)
            line.twoMinutes = 1 + (next(100) < 20 ? 1 : 0);
        if (next(1000) < 12)
            line.twoMinutes = 3;
        if (line.twoMinutes == 3 || next(1000) < 8)
            line.disqualifications = 1;
    }
    for (int o : officials) {
        Line line;
        line.person = o;
        if (next(100) < 10)
            line.warnings = 1;
        if (next(100) < 4)
            line.twoMinutes = 1;
        lines.append(line);
    }
    for (Line& line : lines) {
        for (int k = 0; k < line.warnings + line.twoMinutes + line.disqualifications; ++k)
            line.times.append(penaltyTime());
        std::sort(line.times.begin(), line.times.end());
    }
    return lines;
}

QList<int> SimLeague::gamesOf(int team) const
{
    QList<int> result;
    for (int i = 0; i < m_games.size(); ++i)
        if (m_games.at(i).home == team || m_games.at(i).guest == team)
            result.append(i);
    return result;
}

QList<SimLeague::Standing> SimLeague::table() const
{
    QList<Standing> rows(m_teams.size());
    for (int t = 0; t < rows.size(); ++t)
        rows[t].team = t;
    for (const Game& g : m_games) {
        if (!g.played)
            continue;
        Standing& h = rows[g.home];
        Standing& a = rows[g.guest];
        ++h.played;
        ++a.played;
        h.goalsFor += g.homeGoals;
        h.goalsAgainst += g.guestGoals;
        a.goalsFor += g.guestGoals;
        a.goalsAgainst += g.homeGoals;
        if (g.homeGoals > g.guestGoals) {
            ++h.won;
            ++a.lost;
        } else if (g.homeGoals < g.guestGoals) {
            ++a.won;
            ++h.lost;
        } else {
            ++h.drawn;
            ++a.drawn;
        }
    }
    for (Standing& s : rows) {
        s.plusPoints = 2 * s.won + s.drawn;
        s.minusPoints = 2 * s.lost + s.drawn;
    }
    std::stable_sort(rows.begin(), rows.end(), [this](const Standing& a, const Standing& b) {
        if (a.plusPoints != b.plusPoints)
            return a.plusPoints > b.plusPoints;
        const int da = a.goalsFor - a.goalsAgainst;
        const int db = b.goalsFor - b.goalsAgainst;
        if (da != db)
            return da > db;
        if (a.goalsFor != b.goalsFor)
            return a.goalsFor > b.goalsFor;
        return m_teams.at(a.team).name < m_teams.at(b.team).name;
    });
    return rows;
}

int SimLeague::teamByKey(const QString& key) const
{
    for (int i = 0; i < m_teams.size(); ++i)
        if (m_teams.at(i).key == key)
            return i;
    return -1;
}

int SimLeague::gameByKey(const QString& key) const
{
    for (int i = 0; i < m_games.size(); ++i)
        if (m_games.at(i).key == key)
            return i;
    return -1;
}

SimLeague SimLeague::withTeamsRenamed(int game, bool swapSides) const
{
    SimLeague copy = *this;
    const Game& g = m_games.at(game);
    int homeNamed = g.guest;
    int guestNamed = g.home;
    if (!swapSides) {
        QList<int> others;
        for (int t = 0; t < m_teams.size() && others.size() < 2; ++t)
            if (t != g.home && t != g.guest)
                others.append(t);
        if (others.size() == 2) {
            homeNamed = others.at(0);
            guestNamed = others.at(1);
        }
    }
    for (const auto& [team, named] : {std::pair{g.home, homeNamed}, std::pair{g.guest, guestNamed}}) {
        copy.m_teams[team].name = m_teams.at(named).name;
        copy.m_teams[team].shortName = m_teams.at(named).shortName;
    }
    return copy;
}

SimLeague SimLeague::withGameChanged(int game, Change change) const
{
    SimLeague copy = *this;
    Game& g = copy.m_games[game];
    switch (change) {
    case Change::YearEarlier:
        g.date = QDate::fromString(g.date, QStringLiteral("dd.MM.yyyy"))
                     .addDays(-364)
                     .toString(QStringLiteral("dd.MM.yyyy"));
        break;
    case Change::NextTeams:
        for (const int team : {g.home, g.guest}) {
            Team& t = copy.m_teams[team];
            // "MTV Völklingen 2" becomes "MTV Völklingen 3", a name without a number "... 2".
            const bool numbered = endsWithTeamNumber(t.name);
            const QString next = QString::number(numbered ? t.name.back().digitValue() + 1 : 2);
            t.name = (numbered ? t.name.chopped(1) : t.name + u' ') + next;
            t.shortName = (numbered ? t.shortName.chopped(1) : t.shortName + u' ') + next;
        }
        break;
    case Change::NextNumber:
        g.number = QString::number(g.number.toLongLong() + 1);
        break;
    case Change::HomeTwice:
        copy.m_teams[g.guest].name = m_teams.at(g.home).name;
        copy.m_teams[g.guest].shortName = m_teams.at(g.home).shortName;
        break;
    }
    return copy;
}

void SimLeague::makeNamesHostile()
{
    Team& team = m_teams[0];
    QList<int> played;
    for (int index : gamesOf(0))
        if (m_games.at(index).played)
            played.append(index);
    if (played.isEmpty() || team.squad.size() < 2)
        return;
    const auto ownLines = [this](int index) -> QList<Line>& {
        Game& g = m_games[index];
        return g.home == 0 ? g.homeLines : g.guestLines;
    };

    QSet<QString> jerseys;
    for (const Person& p : std::as_const(team.squad))
        jerseys.insert(p.jersey);
    const QList<QPair<QString, QString>> hostile = {
        {QStringLiteral("Tim"), QStringLiteral("Gast: Ößwald")},
        {QStringLiteral("Paul"), QStringLiteral("Heim: Vöge")},
        {QStringLiteral("12:30 Finn"), QStringLiteral("Rühl")},
        {QStringLiteral("Malte"), QStringLiteral("Kühn 2")},
        {QStringLiteral("Emil\u0007"), QStringLiteral("Lö\u001bffler")},
        {QStringLiteral("Kai"), QStringLiteral("\u202eHübner")},
        {QStringLiteral("Nils\n"), QStringLiteral("Zöllner")},
    };
    int minute = 41;
    for (const auto& [given, family] : hostile) {
        Person p;
        p.name = personName(given, family);
        p.jersey = takeFreeJersey(jerseys);
        Line line;
        line.person = int(team.squad.size());
        line.goals = 1;
        line.twoMinutes = 1;
        line.times = {QStringLiteral("%1:00").arg(minute++)};
        team.squad.append(p);
        ownLines(played.first()).append(line);
    }

    // The same persons again, written with characters that do not show.
    const auto disguise = [&](int person, int game, const QString& shown) {
        if (game >= played.size())
            return;
        Person twin = team.squad.at(person);
        twin.name = shown;
        const int at = int(team.squad.size());
        team.squad.append(twin);
        for (Line& line : ownLines(played.at(game)))
            if (line.person == person)
                line.person = at;
    };
    const QString first = team.squad.at(0).name;
    disguise(0, 1, QStringLiteral("\ufeff") + first);
    disguise(0, 2, first.left(1) + QStringLiteral("\u200b") + first.mid(1) + QStringLiteral("\u200f"));
    disguise(1, 2, team.squad.at(1).name.normalized(QString::NormalizationForm_D));
}

void SimLeague::makeTeamNamesakes()
{
    if (m_teams.size() < 6)
        return;
    const bool h4a = m_portal == H4a;
    // The name after the club's prefix: the town ("Märkisch Buchholz" may have a blank).
    const auto town = [](const QString& name) { return name.section(u' ', 1); };

    // A club's second team: Handball4All's long name writes its number in Roman numerals, the list's short one in
    // digits, after the first team's short form. The second team hosts the first in the first half of the season.
    const Team& club = m_teams.at(2);
    Team& second = m_teams[1];
    second.name = club.name + (h4a ? QStringLiteral(" II") : QStringLiteral(" 2"));
    second.shortName = h4a ? club.shortName + QStringLiteral(" 2") : second.name;

    // Two clubs of team 3's town: a TSG, whose letters hold the combined club's "SG" below, and a club named after
    // the town ("Gießen" gives "Gießener", "Überlingen" "Überlinger"), which the list writes by its initials and the
    // town.
    Team& townTsg = m_teams[3];
    const QString shared = town(townTsg.name);
    townTsg.name = QStringLiteral("TSG ") + shared;
    // Handball4All's list cuts a long name short, as the league's others.
    townTsg.shortName = h4a ? cutForList(townTsg.name) : townTsg.name;
    const QString townsfolk = shared.endsWith(QStringLiteral("ingen")) ? shared.chopped(1) + u'r'
                              : shared.endsWith(u'e')                  ? shared + u'r'
                                                                       : shared + QStringLiteral("er");
    Team& townClub = m_teams[4];
    townClub.name = townsfolk + QStringLiteral(" Sport-Union");
    QString initials;
    for (const QString& word : townClub.name.split(QRegularExpression(QStringLiteral("[ -]")), Qt::SkipEmptyParts))
        initials += word.at(0).toUpper();
    townClub.shortName = h4a ? initials + u' ' + shared : townClub.name;

    // A club of two towns, the second that town; the list writes two letters of each.
    Team& combined = m_teams[5];
    const QString first = town(combined.name);
    combined.name = QStringLiteral("SG ") + first + u'/' + shared;
    combined.shortName = h4a ? QStringLiteral("SG ") + first.left(2) + u'/' + shared.left(2) : combined.name;
}

void SimLeague::makeTableNames()
{
    if (m_teams.size() < 6 || m_portal == H4a)
        return;
    Team& second = m_teams[1];
    if (second.name.endsWith(QStringLiteral(" 2")))
        second.tableName = second.name.chopped(2) + QStringLiteral(" II");
    // The combined club "SG <first>/<town>" under the town it shares with the TSG of team 3.
    Team& combined = m_teams[5];
    const qsizetype slash = combined.name.indexOf(u'/');
    if (slash > 0)
        combined.tableName = QStringLiteral("SG ") + combined.name.mid(slash + 1);
}

QString SimLeague::tableNameOf(const Team& team)
{
    return team.tableName.isEmpty() ? team.name : team.tableName;
}
