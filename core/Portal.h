#pragma once

#include <QtGlobal>

// The league portal a team lives on. The values are the ones stored in the column `idSportsystem` (and seeded into
// `tSportsystem`), so a stored number converts both ways without a table.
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
    return idSportsystem >= 1 && idSportsystem <= 3 ? Portal(idSportsystem) : Portal::None;
}

// The number stored for a portal.
constexpr qint64 idOf(Portal portal)
{
    return qint64(portal);
}
