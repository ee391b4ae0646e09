#pragma once

#include "analysis/AnalysisResults.h"
#include "core/Portal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the team window's results area after a run, worked out from the run's results alone. The window only
// copies them into its lists.
struct ResultCells
{
    struct PlayerRow
    {
        QStringList cells; // 14 cells for SIS-Handball, 12 for Handball4All and nuLiga
        qint64 tag = 0;    // the player's tSpieler id
    };

    QList<QStringList> lbOffizielle; // 5 cells per row for SIS-Handball, 3 for the two other portals
    QList<PlayerRow> lbErgebnisse;
    // Columns 1 to 3 of the rows "Heim", "Auswärts", "Gesamt"; set only when the run succeeded.
    QList<QStringList> lbStatistik;
    QString lblStatistik;
    bool showStatistik = false; // the run succeeded: label and table are filled and shown
    QString errorText;          // the run's error text, shown in one message box instead of the statistics
    // After a run that went on past reports it could not read: one message naming those games, shown after the
    // statistics. Empty when every report was read.
    QString notice;
};

// Officials list, player list and home/away statistics from the run's season records and games, for the portal of
// the open team. A portal whose reports tell the penalty kinds apart (PortalTraits::penaltiesApart: SIS-Handball) gets
// the long rows; every other portal, `Portal::None` included, the short ones.
ResultCells SpielAufbereitung(const AnalysisResults& results, Portal portal);

// Pieces, public for the tests of the edge cases.
namespace ResultText {
// A quotient rounded to the nearest whole number, a half rounded up.
QString rounded(double numerator, double denominator);
// The most frequent jersey number of a jersey list ("7,7,,7"), the smallest among equally frequent ones; 0 for none.
qint64 shownJersey(const QString& trikot);
// "LA, [RA], KR" from the seven position flags and the main position (its letter case ignored).
QString positions(const QString& flags, const QString& posHaupt);
// The player list's left-hand cell: "✓" for a left-hander, else empty. The analysis and the player window's edit
// write it alike.
QString leftHand(bool linkshaender);
// The player list's "Info" cell: "ⓘ" for a player with a remark or another name, else empty.
QString infoMark(bool marked);
} // namespace ResultText
