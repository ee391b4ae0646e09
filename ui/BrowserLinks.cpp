#include "ui/BrowserLinks.h"

#include "import/ReportLinks.h"
#include "ui/Dialogs.h"

namespace {

bool open(const ReportLinks::Opening& opening)
{
    if (!opening.message.isEmpty()) {
        Dialogs::message(opening.message);
        return false;
    }
    if (!Dialogs::openUrl(opening.address)) {
        Dialogs::message(QStringLiteral("Hoppla: Diese Adresse kann ich nicht öffnen: ") + opening.address);
        return false;
    }
    return true;
}

} // namespace

bool BrowserLinks::openSpielbericht(const MannschaftObj& team, const QString& lkLiveticker)
{
    return open(ReportLinks::openingSpielbericht(team, lkLiveticker));
}

bool BrowserLinks::openMannschaftsseite(const MannschaftObj& team)
{
    return open(ReportLinks::openingMannschaftsseite(team));
}
