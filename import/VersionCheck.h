#pragma once

#include "core/Http.h"

#include <QString>
#include <QUrl>

// The new-version check against the version file of the maker's web service. Window-free: the team list window
// asks it and shows the notice it words. It lives beside the page reader, whose check every answer passes.
namespace VersionCheck {

// https://<maker>/_downloads/QX-Kaderblick/vQXK.txt
QUrl versionFileUrl();
// The product page named in the notice, and the part of it the "Webseite besuchen" button opens.
QString productPage();
QString downloadPage();

struct Outcome
{
    QString notice;    // the whole file as received when there is something to announce, else empty
    QString firstLine; // the trimmed first line of an announced version, else empty
};

// Whether a trimmed first line reads as a version: it begins with two numbers joined by a dot, and is short plain text.
bool readsAsVersion(const QString& line);

// Decides from an answer whether to announce a new version. Only an answer that passes the one check of every answer
// (PageReader::checkAnswer, successful answers only) and whose trimmed first line reads as a version and differs from
// `ownVersion` announces one: an error page (also one sent with status 200, as proxies do), a time-out, an empty or
// oversize file is no version.
Outcome evaluate(const Http::Answer& answer, const QString& ownVersion);

// Fetches the version file (30 s without progress) and evaluates it against the program's long version.
Outcome NewVersion();

// Whether the notice names the product page and offers to open it: only with a maker's web service set
// (KADERBLICK_SERVICE); without one, the announced text alone is the explanation and "OK" the only button.
bool offersProductPage();

// The notice's parts: its message, and its explanation built from the announced text.
QString noticeMessage();
QString noticeExplanation(const QString& notice);

} // namespace VersionCheck
