#pragma once

#include "core/Portal.h"

#include <QString>

// Every address the program builds for a portal: the team page, the league table, the report the analysis requests
// and the report link the windows open. Each portal builds its own in its PortalTraits (import/Portal<Name>.cpp);
// the hosts themselves live in core/Hosts.h. Each returns empty text for `Portal::None`.
namespace PortalAddress {

// The team page from the stored team-page key `lkMannschaft` (for nuLiga the key is the whole address).
QString teamPage(Portal portal, const QString& lkMannschaft);

// The page the league table is read from: SIS-Handball keeps it on a page of its own, named by the league key
// `leagueKey` the team page links to; the other portals show it on the team page `teamPage` itself.
QString table(Portal portal, const QString& teamPage, const QString& leagueKey);

// The address the analysis fetches a game's report from: the SIS-Handball live ticker, or the converters of the
// maker's web service for Handball4All and nuLiga. The key and the nuLiga prefix are percent-encoded; the digest
// "h" is the SHA-1 of the key itself. `nuligaPref` (see nuligaUrlPref) is used for nuLiga only.
QString reportRequest(Portal portal, const QString& key, const QString& nuligaPref);

// The match report of the game `lkLiveticker` as the portal shows it in the browser. nuLiga reports lie on the
// association host of the team, so its prefix is taken from `teamAddress`, the team's own team-page address; empty
// when that address holds no nuLiga host.
QString reportLink(Portal portal, const QString& lkLiveticker, const QString& teamAddress);

// The part of a nuLiga team address before the nuLiga domain: the scheme and the association's host label, e.g.
// "https://hnr-handball." for "https://hnr-handball.liga.nu/cgi-bin/...". Taken from the team's own address each
// time it is needed, so a team opened offline, or after a team of another association, never gets an empty or a
// foreign prefix. Empty text for an address without the nuLiga domain.
QString nuligaUrlPref(const QString& teamAddress);

// The team's own key in a team-page address, a table row's team link or a stored key `lkMannschaft`, by portal:
// what tells one team of a league from another (Handball4All's "teamID", SIS-Handball's "Liga", nuLiga's
// "teamtable"). Empty text when the text holds none, and for `Portal::None`.
QString teamKey(Portal portal, const QString& text);

// The value of the query item `name` (without regard to letter case) in an address or a part of one ("a=1&b=2",
// "?a=1", "https://host/p?a=1"), "&amp;" read as "&"; empty text when there is none.
QString queryValue(const QString& text, const QString& name);

// The SHA-1 digest of the key's UTF-8 bytes, 40 lower-case hexadecimal digits.
QString digest(const QString& key);

} // namespace PortalAddress
