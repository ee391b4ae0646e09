#pragma once

#include "import/RuleSets.h"

#include <QString>

// The nuLiga rule sets in force, read from the shared store (a copy: a later download may replace them).
namespace rpNuliga {

inline QString NUrpXMLLigaSaison()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLigaSaison"));
}
inline QString NUrpXMLLinkLiveticker()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLinkLiveticker"));
}
inline QString NUrpXMLLivetickerErgebnis()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLivetickerErgebnis"));
}
inline QString NUrpXMLLivetickerGast()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLivetickerGast"));
}
inline QString NUrpXMLLivetickerHeim()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLivetickerHeim"));
}
inline QString NUrpXMLLivetickerTeams()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLivetickerTeams"));
}
inline QString NUrpXMLMannschaften()
{
    return RuleSets::text(QStringLiteral("NUrpXMLMannschaften"));
}
inline QString NUrpXMLTabelle()
{
    return RuleSets::text(QStringLiteral("NUrpXMLTabelle"));
}
inline QString NUrpXMLLinkTabelle()
{
    return RuleSets::text(QStringLiteral("NUrpXMLLinkTabelle"));
}

// The part of a nuLiga team address before the nuLiga domain: the scheme and the association's host label, e.g.
// "https://hnr-handball." for "https://hnr-handball.liga.nu/cgi-bin/...". Taken from the team's own address each
// time it is needed, so a team opened offline, or after a team of another association, never gets an empty or a
// foreign prefix. Empty text for an address without the nuLiga domain.
QString nuligaUrlPref(const QString& teamAddress);

} // namespace rpNuliga
