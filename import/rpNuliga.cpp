#include "import/rpNuliga.h"

#include "core/Hosts.h"

QString rpNuliga::nuligaUrlPref(const QString& teamAddress)
{
    // The address as typed may carry blanks or line ends around it; they belong to no part of the address.
    const QString address = teamAddress.trimmed();
    const qsizetype at = address.indexOf(Hosts::nuLigaDomain(), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : address.left(at);
}
