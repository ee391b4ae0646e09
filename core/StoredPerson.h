#pragma once

#include "core/Result.h"

#include <QImage>
#include <QString>

class Database;
class SpielerObj;

// What the file holds of a person beyond the lines of his games: his tSpieler row's name in the spelling the file
// holds, the other name, positions, left hand, main position, remark and photo. The one rule for these details: the
// analysis run puts them onto a person's season record whatever game it first meets him in, a report read now or a
// game stored earlier, and every window shows that record. The player window's edits go into the same row
// (SpielerStore) and, once stored, into the record (TeamResults).
struct StoredPerson
{
    QString Name;                                 // tSpieler.Name, without role
    QString NameAlternative;                      // tSpieler.NameAlternative
    QString Position = QStringLiteral("0000000"); // posLA ... posTor as seven flags "0" or "1"
    bool Linkshaender = false;
    QString posHaupt;
    QString Bemerkung;
    QImage Foto; // the placeholder for a person without one (SpielerObj::fotoOf)

    // The row of person `id`, read once; Failure::Missing when the file has none, its message (Database::failure) when
    // it cannot be read.
    static Result<StoredPerson> read(Database& db, qint64 id);

    // Puts the details onto `person`, a game's line or a season record. His key keeps its role ("S|", "O|") and takes
    // the stored spelling of the name, so the lists, the dossier and the player window write him as the file does,
    // whatever spelling the game he was met in had.
    void applyTo(SpielerObj& person) const;
};
