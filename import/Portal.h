#pragma once

#include "core/Portal.h"

#include <QString>

// The portal a team-page address belongs to, `Portal::None` for none. Only the portal's
// host and the team page's path decide; letter case is ignored, since pages and the program's own links write both
// "Default.aspx" and "default.aspx". The address is taken as it is, neither trimmed nor decoded.
Portal CheckSportsystem(const QString& address);
