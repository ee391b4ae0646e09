/*
 * Holds the single SQL text that a new, empty data file is created from.
 */
#include "core/Schema.h"

namespace Schema {

// Built anew from the literal at each call; the text has no parameters, so every new file gets the
// same tables and rows.
QString script()
{
    // The text holds several statements, each ended by a semicolon, and is complete only when all
    // of them run in order: the two INSERTs need tSportsystem to be made first. Their ids 1 and 2
    // are the values of Portal::Sis and Portal::H4a. Every table but rSpielerSpiel uses
    // AUTOINCREMENT, so SQLite never hands out an id that a deleted row had. rSpielerSpiel's plain
    // INTEGER PRIMARY KEY may reuse the largest id once that row is deleted. SQLite accepts
    // backquoted names as identifiers.
    return QStringLiteral(R"sql(-- Kaderblick database
-- rMannschaftSpieltag: a team's table standing per matchday
CREATE TABLE `rMannschaftSpieltag` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `idMannschaft` Integer,
  `Spieltag` Integer,
  `SpieleGespielt` Text,
  `Punkte` Text,
  `Tore` Text,
  `ToreDiff` Integer,
  `Platz` Text
);
-- rSpielMannschaft: a team's link to a game
CREATE TABLE `rSpielMannschaft` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `idMannschaft` Integer,
  `idSpiel` Integer,
  `anzSpieler` Integer,
  `HeimAus` Integer
);
-- rSpielerSpiel: one person's line in one game
CREATE TABLE `rSpielerSpiel` (
  `id` Integer NOT NULL PRIMARY KEY,
  `idSpieler` Integer,
  `idSpiel` Integer,
  `Disqualifikation` Integer,
  `m7Gesamt` Text,
  `m7Verwandelt` Integer,
  `Rolle` Text,
  `Tore` Integer,
  `Trikot` Integer,
  `Verwarnung` Integer,
  `ZweiMinuten` Integer,
  `idMannschaft` Integer,
  CONSTRAINT `unique_id` UNIQUE (`id`)
);
-- tMannschaft: registered teams and the other teams of their leagues
CREATE TABLE `tMannschaft` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `Saison` Text,
  `Liga` Text,
  `Mannschaft` Text,
  `Platz` Text,
  `Punkte` Text,
  `SaisonIsFinished` Boolean DEFAULT 0,
  `SpieleGespielt` Text,
  `SpieleGUV` Text,
  `Tore` Text,
  `ToreDiff` Integer,
  `lkMannschaft` Text,
  `idSportsystem` Integer,
  `Bemerkung` Text,
  CONSTRAINT `unique_id` UNIQUE (`id`)
);
-- tSpiel: games, identified by their game key
CREATE TABLE `tSpiel` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `Datum` Date,
  `Ergebnis` Text,
  `ErgebnisHZ` Text,
  `lkLiveticker` Text,
  `Heimmannschaft` Text,
  `Gastmannschaft` Text,
  `idSportsystem` Integer,
  `Liga` Text,
  `Saison` Text,
  CONSTRAINT `unique_id` UNIQUE (`id`)
);
-- tSpieler: players and officials of a team
CREATE TABLE `tSpieler` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `Name` Text,
  `idMannschaft` Integer,
  `Rolle` Text,
  `idSportsystem` Integer,
  `Bemerkung` Text,
  `posLA` Boolean,
  `posTor` Boolean,
  `posRL` Boolean,
  `posRM` Boolean,
  `posRR` Boolean,
  `posRA` Boolean,
  `posKR` Boolean,
  `Linkshaender` Boolean,
  `posHaupt` Text,
  `Foto` BLOB,
  CONSTRAINT `unique_id` UNIQUE (`id`)
);
-- tSportsystem: the portals
CREATE TABLE `tSportsystem` (
  `id` Integer NOT NULL PRIMARY KEY AUTOINCREMENT,
  `Sportsystem` Text,
  `LinkMannschaftsseite` Text,
  CONSTRAINT `unique_id` UNIQUE (`id`)
);
INSERT INTO `tSportsystem` (`id`, `Sportsystem`, `LinkMannschaftsseite`) VALUES (1, 'SIS-Handball', 'https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003000');
INSERT INTO `tSportsystem` (`id`, `Sportsystem`, `LinkMannschaftsseite`) VALUES (2, 'Handball4All', 'https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=56&score=52217&teamID=712345');
)sql");
}

} // namespace Schema
