#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// One person (player or official): the line of one game, or, once merged, the figures of the whole season.
// `Name` is the person key: "S|" + name for a player, "O|" + name for an official.
class SpielerObj
{
public:
    QString Name;
    QString Position = QStringLiteral("0000000");
    QString Trikot;
    qint64 Tore = 0;
    qint64 m7Verwandelt = 0;
    qint64 Verwarnung = 0;
    qint64 ZweiMinuten = 0;
    qint64 Disqualifikation = 0;
    // Every penalty once, whatever its kind: the one penalty figure of the portals whose lists show one ("Strafen").
    qint64 Strafen = 0;
    qint64 AnzSpiele = 0;
    qint64 m7Gesamt = 0;
    QString Rolle;
    QString SpielBeteiligungTore;
    qint64 id = 0;
    QString Bemerkung;
    bool Linkshaender = false;
    QString posHaupt;
    QImage Foto;
    QString NameAlternativ;

    // The photo a `Foto` column holds: the placeholder for NULL (none), else the picture its Base64 text decodes to
    // (the decoder skips the line breaks).
    static QImage fotoOf(const std::optional<QByteArray>& stored);
};

using SpielerPtr = std::shared_ptr<SpielerObj>;
