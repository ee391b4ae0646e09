#pragma once

#include "import/RuleSets.h"

#include <QString>

// The Handball4All rule sets in force, read from the shared store (a copy: a later download may replace them).
namespace rpH4All {

inline QString H4ArpXMLLigaSaison()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLigaSaison"));
}
inline QString H4ArpXMLLinkLiveticker()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLinkLiveticker"));
}
inline QString H4ArpXMLLivetickerErgebnis()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLivetickerErgebnis"));
}
inline QString H4ArpXMLLivetickerGast()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLivetickerGast"));
}
inline QString H4ArpXMLLivetickerHeim()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLivetickerHeim"));
}
inline QString H4ArpXMLLivetickerTeams()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLLivetickerTeams"));
}
inline QString H4ArpXMLMannschaften()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLMannschaften"));
}
inline QString H4ArpXMLTabelle()
{
    return RuleSets::text(QStringLiteral("H4ArpXMLTabelle"));
}

} // namespace rpH4All
