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

} // namespace rpNuliga
