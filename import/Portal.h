#pragma once

#include <QString>

// The portal a team-page address belongs to: 1 SIS-Handball, 2 Handball4All, 3 nuLiga, 0 none. Only the portal's
// host and the team page's path decide; letter case is ignored, since pages and the program's own links write both
// "Default.aspx" and "default.aspx". The address is taken as it is, neither trimmed nor decoded.
qint64 CheckSportsystem(const QString& address);
