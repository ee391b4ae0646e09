#pragma once

#include "core/Portal.h"

#include <QString>

// The portal a team-page address belongs to, `Portal::None` for none. Only the portal's
// host and the team page's path decide; letter case is ignored, since pages and the program's own links write both
// "Default.aspx" and "default.aspx". The address is taken as it is, neither trimmed nor decoded.
Portal CheckSportsystem(const QString& address);

// The team-page address a typed text stands for, or empty text when it is none the program may fetch. An http or
// https address with a host is taken as typed. A text without a scheme ("www.sis-handball.de/Default.aspx?...") is
// read as https, as a browser reads it. Any other scheme (file:, ftp:, javascript: ...) and an address without a
// host give empty text.
QString typedTeamAddress(const QString& typed);
