#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a Handball4All match report ("Presseinformation - lang", the PDF the portal publishes for a game) says about
// the game and its two team lists.
struct H4aReport
{
    struct Person
    {
        QString jersey;          // digits for a player, one capital A to D for an official
        QString name;            // as printed, with a number change "(24->13)" if there is one
        int goals = 0;           // 7-metre goals included
        QString sevenMetres;     // "taken/scored", empty when none were taken
        QStringList warnings;    // the times "mm:ss" of each kind
        QStringList suspensions; // 1st, 2nd and 3rd suspension
        QStringList disqualifications;
        bool official() const { return !jersey.isEmpty() && !jersey.at(0).isDigit(); }
    };
    struct Side
    {
        QString team;
        QList<Person> persons;
    };

    QString game;     // the game number
    QString date;     // dd.MM.yyyy
    QString time;     // HH:mm
    QString result;   // "39:25"
    QString halfTime; // "16:10"
    Side home;
    Side guest;
};

// Reads a Handball4All report PDF into an H4aReport, whose persons ReportReader takes into person records as they
// are, so the program reads those reports itself. Columns are found by where the header
// words of the team lists stand on the page, not by counting characters, since the spacing shifts between reports.
//
// Pure: no fetch, no state. The program runs it only inside the report reader program (PdfReaderProcess), under that
// program's memory and processor limits, since poppler bounds neither what it inflates nor how long it takes. A PDF
// that is too large, has too many pages, is encrypted, broken or not laid out as a report gives an error and no
// report (Failure::Unreadable, with the text unreadable()), never invented figures.
namespace H4aReportPdf {

constexpr qint64 maxBytes = 5 * 1024 * 1024;
constexpr int maxPages = 20;
// Reading the words of the pages stops after this long: a report takes milliseconds.
constexpr int maxMilliseconds = 3000;

Result<H4aReport> read(const QByteArray& pdf);

// The text of every failure: the report is there but cannot be read.
QString unreadable();

} // namespace H4aReportPdf
