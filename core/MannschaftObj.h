#pragma once

#include "core/Portal.h"

#include <QString>
#include <QStringList>

#include <memory>

// One team of a league season: names, league, standing, links and portal. Shared by every holder, so a change
// through one (the import, the club chooser, the dossier) is seen by all.
class MannschaftObj
{
public:
    QString MeineMannschaft;
    QString Liga;
    QString Saison;
    QStringList Alle;
    qint64 idMeineMannschaft = 0;
    QString Platz;
    bool SaisonIsFinished = false;
    QString SpieleGespielt;
    QString Tore;
    qint64 ToreDiff = 0;
    QString Punkte;
    QString SpieleGUV;
    QString lkMannschaft;
    qint64 Spieltag = 0;
    qint64 idSportsystem = 0;
    QString Bemerkung;
    QString lkFull;
    QString MeineMannschaftShort;

    // The portal of `idSportsystem`; an unknown number is `Portal::None`.
    Portal portal() const { return portalOf(idSportsystem); }
};

using MannschaftPtr = std::shared_ptr<MannschaftObj>;
