#pragma once

#include "SimLeague.h"

#include <QByteArray>

// The match report PDF of a Handball4All game ("Presseinformation - lang") as the portal publishes it, drawn in the
// portal's template: A4, the frame and footer on every page, the overview, the two team lists with their header
// words and rows where the portal puts them, and the game log, which agrees with the lists. Written as a plain PDF
// with the standard Helvetica fonts, as the portal's own generator writes it, so a reader finds the same word boxes.
//
// The league's Handball4All traits show somewhere in every season: placeholder players, a number change in the name,
// official letters without a name, officials after a blank gap, a correction note under the final score, goals
// without a scorer in the log, a list running over a page break, and kinds of every penalty in their own columns.
namespace H4aReportSheet {

QByteArray reportPdf(const SimLeague& league, int game);

} // namespace H4aReportSheet
