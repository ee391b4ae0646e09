#pragma once

#include <QString>

#include <memory>

// One game as the analysed team saw it.
class SpielObj
{
public:
    QString lkLiveticker;
    QString Gegner;
    QString Ergebnis;
    QString HeimAus; // "Heimspiel" or "Auswärts" (heimAusOf); empty while the side is not told yet
    qint64 DiffErgebnis = 0;
    qint64 AnzSpieler = 0;
    qint64 SpielGewonnen = 0;
    qint64 SpielVerloren = 0;
    qint64 SpielUnentschieden = 0;
    QString ErgebnisHZ;
    QString Datum;
    QString Uhrzeit; // "hh:mm" as the team page's game list gave it when the game was stored; empty when unknown
    qint64 id = 0;
    QString MannschaftHeim;
    QString MannschaftGast;

    // The side as HeimAus writes it: "Heimspiel" for a home game of the analysed team, "Auswärts" for an away game.
    static QString heimAusOf(bool home) { return home ? QStringLiteral("Heimspiel") : QStringLiteral("Auswärts"); }
    // The analysed team played at home.
    bool isHomeGame() const { return HeimAus == heimAusOf(true); }
};

using SpielPtr = std::shared_ptr<SpielObj>;
