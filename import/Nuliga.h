#pragma once

#include <QString>

// Reads the person text of a converted nuLiga match report, one piece at a time. The report writes a team's persons
// one after another with nothing between them: mark (jersey number or an official's letter), name, "--", then the
// figures (total goals, 7-metre goals "/" throws, one mm:ss entry per penalty). Cut at "--", each piece holds the
// figures of one person followed by the mark and name of the next. Because players come in ascending jersey order,
// the previous player number tells where a piece's figures end and the next jersey number begins.
//
// Every function is a pure text function; the class holds nothing.
class Nuliga
{
public:
    // The piece record: six fields joined by ":": mark and name of the person named in the piece, then field goals,
    // 7-metre goals, 7-metre throws and the number of penalties of the person named in the previous piece.
    // An empty piece gives the empty text.
    static QString Parse(const QString& piece, qint64 previousPlayerNumber);

    // Fields 0 to 4 of the piece record for `text`, which holds exactly one ":" (head before it, tail after it).
    static QString GetElements(const QString& text, bool hasTimes, qint64 previousPlayerNumber);

    // The mark and the rest of `text`, joined by ":": the leading digits, or else the first character.
    static QString GetSpieler(const QString& text);

    // The 7-metre split of a figures text: field goals, 7-metre goals and 7-metre throws joined by ":".
    static QString GetTore7m(const QString& figures);
};
