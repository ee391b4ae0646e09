#include "H4aReportSheet.h"

#include "PdfFile.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <algorithm>

namespace H4aReportSheet {

namespace {

constexpr double pageWidth = 595.28;
constexpr double pageHeight = 841.89;
// Helvetica's ascent: a word's box starts this far above its baseline, per point of size.
constexpr double ascent = 0.718;
constexpr double rowStep = 12.6; // team lists
constexpr double logStep = 11.7; // overview and game log
constexpr double lastRow = 760;  // no row starts below this: the footer follows

// Advance widths of Helvetica per 1000 units for the characters that stand in centred cells.
double widthOf(const QString& text, double size)
{
    double units = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            units += 556;
        else if (c == u':' || c == u'/' || c == u'.')
            units += 278;
        else if (c == u'A' || c == u'B')
            units += 667;
        else if (c == u'C' || c == u'D')
            units += 722;
        else
            units += 556;
    }
    return units * size / 1000;
}

// Characters a name may hold that WinAnsi has no code for, each drawn with a code WinAnsi leaves free; the fonts'
// ToUnicode map gives a reader the character back. Control characters keep their own codes, mapped to themselves.
struct Extra
{
    char16_t unicode;
    char code;
};
constexpr Extra kExtras[] = {{0x202E, '\x81'}, {0x200B, '\x8D'}, {0xFEFF, '\x8F'}, {0x200F, '\x90'}, {0x0308, '\x9D'}};

QByteArray toUnicodeMap()
{
    QByteArray ranges;
    int count = 0;
    const auto hex = [](int value, int digits) { return QByteArray::number(value, 16).rightJustified(digits, '0'); };
    for (int c = 1; c < 0x20; ++c, ++count)
        ranges += '<' + hex(c, 2) + "> <" + hex(c, 4) + ">\n";
    for (const Extra& e : kExtras) {
        ranges += '<' + hex(quint8(e.code), 2) + "> <" + hex(e.unicode, 4) + ">\n";
        ++count;
    }
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapName /Adobe-Identity-UCS def\n"
           "/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
           QByteArray::number(count) + " beginbfchar\n" + ranges +
           "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// A PDF written by hand: text in Helvetica and Helvetica-Bold (WinAnsi), one content stream per page.
class Sheet
{
public:
    void newPage() { m_pages.append(QByteArray()); }
    // `top` is where the word's box starts, from the top of the page, as a reader reports it.
    void text(double x, double top, double size, const QString& text, bool bold = false)
    {
        if (m_pages.isEmpty())
            newPage();
        m_pages.last() += drawn(x, top, size, text, bold);
    }
    void centred(double centre, double top, double size, const QString& text)
    {
        this->text(centre - widthOf(text, size) / 2, top, size, text);
    }
    int pages() const { return int(m_pages.size()); }
    void footers(const QString& stand)
    {
        const int count = pages();
        for (int p = 0; p < count; ++p) {
            m_pages[p] += drawn(56.69, 791.63, 8, QStringLiteral("Handball4all AG"), false);
            m_pages[p] += drawn(284.04, 791.63, 8, QStringLiteral("Seite %1/%2").arg(p + 1).arg(count), false);
            m_pages[p] += drawn(432.23, 791.63, 8, stand, false);
        }
    }

    QByteArray pdf() const
    {
        QList<QByteArray> objects;
        const auto object = [&objects](const QByteArray& body) { objects.append(body); };
        const int first = 6; // catalog, pages, two fonts, info, the fonts' ToUnicode map; then page and content
        QByteArray kids;
        for (int p = 0; p < m_pages.size(); ++p)
            kids += QByteArray::number(first + 1 + 2 * p) + " 0 R ";
        object("<< /Type /Catalog /Pages 2 0 R >>");
        object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>");
        object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /ToUnicode 6 0 R >>");
        object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding /ToUnicode 6 0 R "
               ">>");
        object("<< /Author (spo.handball4all.de) /Producer (FPDF 1.7) >>");
        const QByteArray map = toUnicodeMap();
        object("<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map + "endstream");
        for (int p = 0; p < m_pages.size(); ++p) {
            object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /Font << /F1 3 0 R "
                   "/F2 4 0 R >> >> /Contents " +
                   QByteArray::number(first + 2 + 2 * p) + " 0 R >>");
            const QByteArray& content = m_pages.at(p);
            object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
        }
        return pdfFile(objects, " /Info 5 0 R");
    }

private:
    static QByteArray drawn(double x, double top, double size, const QString& text, bool bold)
    {
        const double baseline = pageHeight - top - ascent * size;
        return "BT /" + QByteArray(bold ? "F2" : "F1") + ' ' + QByteArray::number(size) + " Tf " +
               QByteArray::number(x, 'f', 2) + ' ' + QByteArray::number(baseline, 'f', 2) + " Td (" + escaped(text) +
               ") Tj ET\n";
    }
    static QByteArray escaped(const QString& text)
    {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            char byte = u < 256 ? char(u) : '?';
            for (const Extra& e : kExtras)
                if (e.unicode == u)
                    byte = e.code;
            if (byte == '(' || byte == ')' || byte == '\\')
                out += '\\';
            out += byte;
        }
        return out;
    }

    QList<QByteArray> m_pages;
};

// A penalty or goal of the game log.
struct Event
{
    int seconds = 0; // game time
    bool home = true;
    QString action; // "Tor durch", "7m-Tor durch" ...
    QString who;    // "Name (Nr, team)", empty for a goal without scorer
    bool goal = false;
};

QString clock(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int secondsOf(const QString& time)
{
    const QStringList parts = time.split(u':');
    return parts.size() == 2 ? parts.at(0).toInt() * 60 + parts.at(1).toInt() : 0;
}

// The kind of each penalty time of a line, by the line's counts: warnings come first, then the suspensions, the
// disqualification last.
struct Kinds
{
    QStringList warnings, suspensions, disqualifications;
};
Kinds kindsOf(const SimLeague::Line& line)
{
    Kinds k;
    QStringList times = line.times;
    std::sort(times.begin(), times.end());
    for (int i = 0; i < times.size(); ++i) {
        if (i < line.warnings)
            k.warnings.append(times.at(i));
        else if (i < line.warnings + line.twoMinutes)
            k.suspensions.append(times.at(i));
        else
            k.disqualifications.append(times.at(i));
    }
    return k;
}

// A small generator of its own per game, so the log does not depend on the order in which reports are asked for.
class Dice
{
public:
    explicit Dice(quint32 seed) : m_state(seed * 2654435761u + 12345u) {}
    int below(int bound)
    {
        m_state = m_state * 1103515245u + 12345u;
        return bound > 0 ? int((m_state >> 8) % quint32(bound)) : 0;
    }

private:
    quint32 m_state;
};

QList<Event> eventsOf(const SimLeague::Team& team, const QList<SimLeague::Line>& lines, int round, int goals, int half,
                      bool home, Dice& dice)
{
    QList<Event> events;
    QList<Event> scored;
    int attributed = 0;
    for (const SimLeague::Line& line : lines) {
        const SimLeague::Person& p = team.squad.at(line.person);
        // The log names the team by the short name of the game list.
        const QString who =
            p.name + QStringLiteral(" (") + p.jerseyIn(round) + QStringLiteral(", ") + team.shortName + u')';
        for (int g = 0; g < line.goals - line.m7Scored; ++g)
            scored.append({0, home, QStringLiteral("Tor durch"), who, true});
        for (int g = 0; g < line.m7Scored; ++g)
            scored.append({0, home, QStringLiteral("7m-Tor durch"), who, true});
        attributed += line.goals;
        for (int g = 0; g < line.m7Taken - line.m7Scored; ++g)
            events.append({60 + dice.below(3480), home, QStringLiteral("7m, KEIN Tor durch"), who, false});
        const Kinds k = kindsOf(line);
        for (const QString& t : k.warnings)
            events.append({secondsOf(t), home, QStringLiteral("Verwarnung für"), who, false});
        for (const QString& t : k.suspensions)
            events.append({secondsOf(t), home, QStringLiteral("2-min Strafe für"), who, false});
        for (const QString& t : k.disqualifications)
            events.append({secondsOf(t), home, QStringLiteral("Disqualifikation für"), who, false});
    }
    // Goals the list gives no one (the log has them without a scorer).
    for (int g = attributed; g < goals; ++g)
        scored.append({0, home, QStringLiteral("Tor"), QString(), true});
    // Shuffled, then the first `half` goals fall in the first half.
    for (qsizetype i = scored.size() - 1; i > 0; --i)
        std::swap(scored[i], scored[dice.below(int(i) + 1)]);
    QList<int> first, second;
    for (int i = 0; i < scored.size(); ++i)
        (i < half ? first : second).append(i < half ? 20 + dice.below(1770) : 1800 + dice.below(1780));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    const QList<int> times = first + second;
    for (qsizetype i = 0; i < scored.size(); ++i) {
        scored[i].seconds = times.at(i);
        events.append(scored.at(i));
    }
    return events;
}

void frame(Sheet& sheet, const SimLeague& league, const SimLeague::Game& g, const QString& shortDate)
{
    sheet.newPage();
    sheet.text(56.69, 52.62, 14, QStringLiteral("Presseinformation - lang"), true);
    sheet.text(56.69, 67.75, 12,
               league.code() + QStringLiteral(", Spiel Nr. ") + g.number + QStringLiteral(" am ") + shortDate);
}

} // namespace

QByteArray reportPdf(const SimLeague& league, int index)
{
    const SimLeague::Game& g = league.games().at(index);
    const SimLeague::Team& home = league.teams().at(g.home);
    const SimLeague::Team& guest = league.teams().at(g.guest);
    const QDate date = QDate::fromString(g.date, QStringLiteral("dd.MM.yyyy"));
    const QString shortDate = date.toString(QStringLiteral("dd.MM.yy"));
    Dice dice(g.key.toUInt());
    // Which traits this game shows; every season has each of them in several games.
    const int trait = index % 4;
    const bool correction = trait == 2;         // a note under the final score, over two lines
    const bool gapBeforeOfficials = trait != 0; // officials after a blank row, as some reports have them
    const bool longOverview = trait == 1;       // the referees move to the lists' page, which then runs over

    Sheet sheet;
    // Page 1: the overview.
    frame(sheet, league, g, shortDate);
    sheet.text(59.53, 101.39, 12, QStringLiteral("Übersicht Spieldaten"), true);
    const auto label = [&](double top, const QString& name, double left, const QString& value) {
        sheet.text(left, top, 9, name);
        sheet.text(144.57, top, 9, value);
    };
    label(121.37, QStringLiteral("Spielklasse"), 93.38, league.name() + QStringLiteral(" (") + league.code() + u')');
    label(133.07, QStringLiteral("Spiel/Datum"), 89.88,
          g.number + QStringLiteral(" , am ") + shortDate + QStringLiteral(" um ") + g.time + u'h');
    label(144.77, QStringLiteral("Spielort"), 108.39, QStringLiteral("Sporthalle ") + home.name);
    label(156.47, QStringLiteral("Heim - Gast"), 90.89, home.name + QStringLiteral(" - ") + guest.name);
    const QString winner = g.homeGoals > g.guestGoals   ? home.name
                           : g.homeGoals < g.guestGoals ? guest.name
                                                        : QStringLiteral("unentschieden");
    label(
        168.17, QStringLiteral("Endstand"), 100.87,
        QStringLiteral("%1:%2 (%3:%4) , Sieger ").arg(g.homeGoals).arg(g.guestGoals).arg(g.homeHalf).arg(g.guestHalf) +
            winner);
    sheet.text(462.38, 168.17, 9, QStringLiteral("Zuschauer:"));
    sheet.text(526.49, 168.17, 9, QString::number(40 + dice.below(300)));
    double top = 191.57;
    if (correction) {
        // The score was entered again after the game; the note names the earlier one.
        sheet.text(144.57, 179.87, 9,
                   QStringLiteral("(manuell geändert am %1 von %2:%3)")
                       .arg(date.addDays(1).toString(QStringLiteral("dd.MM.yy")))
                       .arg(g.homeGoals + 1)
                       .arg(g.guestGoals));
        sheet.text(144.57, 191.57, 9, QStringLiteral("Grund: Eingabefehler"));
        top = 214.97;
    }
    const auto referees = [&](double at) {
        sheet.text(59.53, at, 9, QStringLiteral("Schiedsrichter"), true);
        sheet.text(240.36, at + 11.7, 9, QStringLiteral("SR A"));
        sheet.text(396.27, at + 11.7, 9, QStringLiteral("SR B"));
        sheet.text(146.08, at + 23.4, 9, QStringLiteral("Name"));
        sheet.text(175.75, at + 23.4, 9, QStringLiteral("Frank Pfeife"));
        sheet.text(331.65, at + 23.4, 9, QStringLiteral("Jens Pfeife"));
        sheet.text(144.07, at + 35.1, 9, QStringLiteral("Verein"));
        sheet.text(175.75, at + 35.1, 9, QStringLiteral("TV Neutral"));
        sheet.text(331.65, at + 35.1, 9, QStringLiteral("TV Neutral"));
        return at + 46.8;
    };
    if (!longOverview)
        referees(top);

    // Pages 2 (and 3): the team lists.
    frame(sheet, league, g, shortDate);
    sheet.text(59.53, 101.99, 12, QStringLiteral("Mannschaftslisten"), true);
    top = 131.08;
    if (longOverview)
        top = referees(131.08) + 140; // the referees and the officials' table of the overview
    const auto side = [&](const QString& labelText, const SimLeague::Team& team, const QList<SimLeague::Line>& lines,
                          bool gap) {
        if (top + 35.55 + rowStep > lastRow) {
            frame(sheet, league, g, shortDate);
            top = 101.99;
        }
        sheet.text(59.53, top, 9, labelText + team.name, true);
        const double h = top + 11.7;
        sheet.text(289.80, h, 9, QStringLiteral("Tore"));
        sheet.text(322.73, h, 9, QStringLiteral("7m/"));
        sheet.text(385.01, h, 9, QStringLiteral("Hinausstellungen"));
        sheet.text(527.50, h, 9, QStringLiteral("zus."));
        const double m = top + 17.55;
        sheet.text(60.62, m, 9, QStringLiteral("Nr."));
        sheet.text(79.37, m, 9, QStringLiteral("Name"));
        sheet.text(206.59, m, 9, QStringLiteral("Jahrgang"));
        sheet.text(258.46, m, 9, QStringLiteral("M"));
        sheet.text(273.13, m, 9, QStringLiteral("R"));
        sheet.text(349.92, m, 9, QStringLiteral("Verw."));
        sheet.text(465.97, m, 9, QStringLiteral("Disq."));
        sheet.text(496.31, m, 9, QStringLiteral("Ber."));
        const double b = top + 23.4;
        sheet.text(288.80, b, 9, QStringLiteral("(ges)"));
        sheet.text(320.98, b, 9, QStringLiteral("Tore"));
        sheet.text(387.43, b, 9, QStringLiteral("1."));
        sheet.text(415.77, b, 9, QStringLiteral("2."));
        sheet.text(444.12, b, 9, QStringLiteral("3."));
        sheet.text(523.74, b, 9, QStringLiteral("Strafe"));
        double row = top + 35.55;
        const auto next = [&] {
            row += rowStep;
            if (row > lastRow) {
                // The list goes on on the next page, without its header.
                frame(sheet, league, g, shortDate);
                row = 101.99;
            }
        };
        QList<SimLeague::Line> players, officials;
        for (const SimLeague::Line& line : lines)
            (team.squad.at(line.person).official ? officials : players).append(line);
        std::stable_sort(players.begin(), players.end(), [&](const SimLeague::Line& a, const SimLeague::Line& c) {
            return team.squad.at(a.person).jerseyIn(g.round).toInt() <
                   team.squad.at(c.person).jerseyIn(g.round).toInt();
        });
        const auto person = [&](const QString& jersey, const QString& name, const SimLeague::Line* line) {
            sheet.centred(66.61, row, 9, jersey);
            if (!name.isEmpty())
                sheet.text(79.37, row, 9, name);
            if (line) {
                if (line->goals > 0)
                    sheet.centred(299.05, row, 9, QString::number(line->goals));
                if (line->m7Taken > 0)
                    sheet.centred(330.24, row, 9, QStringLiteral("%1/%2").arg(line->m7Taken).arg(line->m7Scored));
                const Kinds k = kindsOf(*line);
                for (const QString& t : k.warnings)
                    sheet.centred(361.42, row, 9, t);
                for (int i = 0; i < k.suspensions.size() && i < 3; ++i)
                    sheet.centred(391.18 + 28.35 * i, row, 9, k.suspensions.at(i));
                for (const QString& t : k.disqualifications)
                    sheet.centred(476.22, row, 9, t);
            }
            next();
        };
        for (const SimLeague::Line& line : players) {
            const SimLeague::Person& p = team.squad.at(line.person);
            QString name = p.name;
            if (p.jerseyIn(g.round) != p.jersey)
                name += QStringLiteral(" (") + p.jersey + QStringLiteral("->") + p.jerseyIn(g.round) + u')';
            person(p.jerseyIn(g.round), name, &line);
        }
        if (gap)
            next();
        // Every letter A to D stands in the list; a letter without an official has no name.
        for (const QString& letter :
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
            const SimLeague::Line* found = nullptr;
            for (const SimLeague::Line& line : officials)
                if (team.squad.at(line.person).jersey == letter)
                    found = &line;
            person(letter, found ? team.squad.at(found->person).name : QString(), found);
        }
        top = row + 2 * rowStep + 13.72;
    };
    side(QStringLiteral("Heim: "), home, g.homeLines, false);
    side(QStringLiteral("Gast: "), guest, g.guestLines, gapBeforeOfficials);

    // The game log.
    QList<Event> events = eventsOf(home, g.homeLines, g.round, g.homeGoals, g.homeHalf, true, dice) +
                          eventsOf(guest, g.guestLines, g.round, g.guestGoals, g.guestHalf, false, dice);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
    frame(sheet, league, g, shortDate);
    sheet.text(59.53, 101.99, 12, QStringLiteral("Spielverlauf"), true);
    sheet.text(77.54, 122.12, 9, QStringLiteral("Zeit"));
    sheet.text(160.0, 122.12, 9, QStringLiteral("Spielzeit"));
    sheet.text(225.0, 122.12, 9, QStringLiteral("Spielstand"));
    sheet.text(290.0, 122.12, 9, QStringLiteral("Aktion"));
    const QTime start = QTime::fromString(g.time, QStringLiteral("HH:mm"));
    int homeScore = 0, guestScore = 0;
    double row = 133.37;
    for (const Event& e : std::as_const(events)) {
        if (row > lastRow) {
            frame(sheet, league, g, shortDate);
            row = 101.99;
        }
        // The clock runs on through the ten minutes of the break.
        const QTime at = start.addSecs(e.seconds + (e.seconds >= 1800 ? 600 : 0));
        sheet.text(67.53, row, 9, at.toString(QStringLiteral("HH:mm:ss")));
        sheet.centred(178.0, row, 9, clock(e.seconds));
        if (e.goal) {
            (e.home ? homeScore : guestScore) += 1;
            sheet.centred(247.0, row, 9, QStringLiteral("%1:%2").arg(homeScore).arg(guestScore));
        }
        sheet.text(290.0, row, 9, e.who.isEmpty() ? e.action : e.action + u' ' + e.who);
        row += logStep;
    }
    // The footer of every page, now that their number is known.
    sheet.footers(QStringLiteral("Stand vom ") + date.addDays(1).toString(QStringLiteral("dd.MM.yyyy")) +
                  QStringLiteral(", 08:15:00h"));
    return sheet.pdf();
}

} // namespace H4aReportSheet
