#pragma once

#include <QtGlobal>

// The league portal a team lives on. The values are the ones stored in the column `idSportsystem`, so a stored number
// converts both ways without a table (the table `tSportsystem`, seeded with the first two portals, is read by
// nothing).
enum class Portal : qint64
{
    None = 0,
    Sis = 1,    // SIS-Handball
    H4a = 2,    // Handball4All
    Nuliga = 3, // nuLiga
};

// The portal of a stored `idSportsystem`; any number the program does not know is `Portal::None`.
constexpr Portal portalOf(qint64 idSportsystem)
{
    // No default: a new value of Portal must be named here to be read back from the database.
    switch (const Portal portal = Portal(idSportsystem)) {
    case Portal::Sis:
    case Portal::H4a:
    case Portal::Nuliga:
        return portal;
    case Portal::None:
        break;
    }
    return Portal::None;
}

// The number stored for a portal.
constexpr qint64 idOf(Portal portal)
{
    return qint64(portal);
}
