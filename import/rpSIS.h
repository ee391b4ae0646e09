/*
 * Hands out each SIS-Handball rule set by its key, which is spelled as the accessor's name. Every
 * call returns the text the shared RuleSets store holds at that moment, so a rule set downloaded
 * later changes what the next call returns. The accessors keep no state of their own and may be
 * called in any order.
 */
#pragma once

#include "import/RuleSets.h"

#include <QString>

// The SIS-Handball rule sets in force, read from the shared store (a copy: a later download may replace them).
namespace rpSIS {

inline QString SISrpXMLLigaSaison()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLigaSaison"));
}
inline QString SISrpXMLLinkLiveticker()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLinkLiveticker"));
}
inline QString SISrpXMLLinkTabelle()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLinkTabelle"));
}
inline QString SISrpXMLLivetickerErgebnis()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLivetickerErgebnis"));
}
inline QString SISrpXMLLivetickerGast()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLivetickerGast"));
}
inline QString SISrpXMLLivetickerHeim()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLivetickerHeim"));
}
inline QString SISrpXMLLivetickerTeams()
{
    return RuleSets::text(QStringLiteral("SISrpXMLLivetickerTeams"));
}
inline QString SISrpXMLMannschaften()
{
    return RuleSets::text(QStringLiteral("SISrpXMLMannschaften"));
}
inline QString SISrpXMLTabelle()
{
    return RuleSets::text(QStringLiteral("SISrpXMLTabelle"));
}

} // namespace rpSIS
