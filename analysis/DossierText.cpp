/*
 * Builds the dossier texts for the team window: a summary line per player, the joined player
 * summary, and the full export text with its file name part. penaltiesOf reads the portal's traits
 * to choose how GetSpielerData writes penalties, either one total or three separate counters.
 * GetSpielerMain joins those lines with each player's remark. Export then places the table
 * figures, the home/away statistics, the team note and that summary under the headline. Each line
 * break it writes comes from lineEnd.
 */
#include "analysis/DossierText.h"

#include "import/PortalTraits.h"

namespace {

// The import stores "0000000" for a player whose report named no position, so a text of flags without a single
// "1" means as little as an empty one.
bool hasPosition(const QString& flags)
{
    return flags.contains(u'1');
}

} // namespace

DossierText::Penalties DossierText::penaltiesOf(Portal portal)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    // A portal with no traits entry yields a null pointer, which falls to OneCount instead of
    // being dereferenced.
    return traits && traits->penaltiesApart ? Penalties::Separate : Penalties::OneCount;
}

QString DossierText::lineEnd()
{
    return QStringLiteral("\n");
}

QString DossierText::GetSpielerData(const PlayerRow& row, Penalties penalties)
{
    // The row must carry a record, because GetSpielerMain drops rows without one before calling
    // here.
    const SpielerObj& player = *row.player;
    // For jersey "7" this gives "[7] ", then the stored name from its third character on, then ",
    // ".
    QString line = u'[' + row.jersey + QStringLiteral("] ") + player.Name.mid(2) + QStringLiteral(", ");
    // A flags text with no "1" replaces the window's Positionen cell with "Position unbekannt".
    line += hasPosition(player.Position) ? row.positions : QStringLiteral("Position unbekannt");
    if (player.Linkshaender)
        line += QStringLiteral(" (LH)");
    // The 7m figure is total attempts, then converted ones: 5 attempts with 4 scored read "7m:
    // 5/4".
    line += QStringLiteral(": ") + QString::number(player.AnzSpiele) + QStringLiteral(" Spiele, ") +
            QString::number(player.Tore) + QStringLiteral(" Feldtore (Ø ") + row.average + QStringLiteral(" Tore)") +
            QStringLiteral(", 7m: ") + QString::number(player.m7Gesamt) + u'/' + QString::number(player.m7Verwandelt);
    // Three counters that each hold every penalty would read as that many warnings and disqualifications. Where the
    // reports said each penalty's kind (the program's own reading of the Handball4All PDFs), the kinds add up to the
    // one figure and are named too.
    if (penalties == Penalties::OneCount) {
        line += QStringLiteral(", Strafen: ") + QString::number(player.Strafen);
        // The breakdown appears only when the kinds add up to the total. For example, Strafen 3
        // with 1, 2 and 0 prints it. Bare times copied into all three counters give 3+3+3=9, which
        // is not 3, so only "Strafen: 3" stays.
        if (player.Strafen > 0 && player.Verwarnung + player.ZweiMinuten + player.Disqualifikation == player.Strafen)
            line += QStringLiteral(" (Verwarnung: ") + QString::number(player.Verwarnung) +
                    QStringLiteral(", Hinausstellung: ") + QString::number(player.ZweiMinuten) +
                    QStringLiteral(", D/D+B: ") + QString::number(player.Disqualifikation) + u')';
        return line;
    }
    // Separate counting writes all three counters and leaves out the Strafen total.
    line += QStringLiteral(", Verwarnung: ") + QString::number(player.Verwarnung) +
            QStringLiteral(", Hinausstellung: ") + QString::number(player.ZweiMinuten) + QStringLiteral(", D/D+B: ") +
            QString::number(player.Disqualifikation);
    return line;
}

QString DossierText::GetSpielerMain(const QList<PlayerRow>& rows, qint64 mode, Penalties penalties)
{
    QString summary;
    for (const PlayerRow& row : rows) {
        if (!row.player)
            continue;
        const bool hasRemark = !row.player->Bemerkung.isEmpty();
        // A row without a remark is kept only in mode 0.
        if (mode != 0 && !hasRemark)
            continue;
        QString block = GetSpielerData(row, penalties);
        if (hasRemark)
            block += lineEnd() + row.player->Bemerkung;
        // The separator goes before every block but the first, so the summary never starts with a
        // blank line.
        if (!summary.isEmpty())
            summary += lineEnd() + lineEnd();
        summary += block;
    }
    return summary + lineEnd();
}

QString DossierText::Export(const QString& headline, const Figures& figures, const QString& note,
                            const QString& playerSummary, bool allPlayers)
{
    const QString nl = lineEnd();
    const TableFigures& t = figures.table;
    QString text = headline + nl + nl;
    text += QStringLiteral("Spiele: ") + t.games + QStringLiteral(", Spiele G/U/V: ") + t.wonDrawnLost +
            QStringLiteral(", Tore (Diff): ") + t.goals + QStringLiteral(", Punkte: ") + t.points +
            QStringLiteral(", Platz ") + t.place + nl;
    text += figures.statistik + nl;
    const SeasonStatistics& s = figures.statistics;
    // Each pointer-to-member picks the same field from the home, away and total figures. For
    // example, &SideFigures::goals gives "Ø Tore Heim: h, Auswärts: a, Gesamt: t" plus a line end.
    const auto sides = [&](const QString& title, QString SideFigures::*figure) {
        return title + s.home.*figure + QStringLiteral(", Auswärts: ") + s.away.*figure + QStringLiteral(", Gesamt: ") +
               s.total.*figure + nl;
    };
    text += sides(QStringLiteral("Ø Anzahl Spieler Heim: "), &SideFigures::players);
    text += sides(QStringLiteral("Ø Tore Heim: "), &SideFigures::goals);
    text += sides(QStringLiteral("Gewonnen Heim: "), &SideFigures::won);
    text += nl;
    // An empty note or summary leaves out its heading too, not just its body.
    if (!note.isEmpty())
        text += QStringLiteral("Informationen zur Mannschaft") + nl + nl + note + nl + nl;
    if (!playerSummary.isEmpty()) {
        text += QStringLiteral("Informationen zu den Spielern") +
                (allPlayers ? QStringLiteral(" (Alle Spieler)") : QStringLiteral(" (Nur Spieler mit Bemerkungen)")) +
                nl + nl + playerSummary;
    }
    return text;
}

QString DossierText::exportName(const QString& headline)
{
    QString name = headline;
    // "A, B, C" becomes "A-B-C".
    name.replace(QStringLiteral(", "), QStringLiteral("-"));
    return name;
}
