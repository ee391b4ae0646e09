#include "import/Portal.h"

#include "core/Hosts.h"

Portal CheckSportsystem(const QString& address)
{
    // Any host of the SIS-Handball domain.
    const QString sis = Hosts::sisDomain() + QStringLiteral("/Default.aspx?view=Mannschaft&Liga=");
    if (address.contains(sis, Qt::CaseInsensitive))
        return Portal::Sis;
    const QString h4aShort = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/?orgGrpID=");
    if (address.contains(h4aShort, Qt::CaseInsensitive))
        return Portal::H4a;
    const QString h4aLong = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=");
    if (address.contains(h4aLong, Qt::CaseInsensitive))
        return Portal::H4a;
    // The domain with its leading dot: an association's host label must stand in front of it.
    const QString nuLiga =
        u'.' + Hosts::nuLigaDomain() + QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=");
    if (address.indexOf(nuLiga, 0, Qt::CaseInsensitive) > 0)
        return Portal::Nuliga;
    return Portal::None;
}
