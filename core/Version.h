/*
 * Version constants and texts: numeric parts, a long text that VersionCheck compares with the
 * first line of the published version file, a short label and a package description.
 */
#pragma once

#include <QString>

// The program's version data.
namespace Version {

inline constexpr int MajorVersion = 1;
inline constexpr int MinorVersion = 0;
inline constexpr int BugVersion = 0;
inline constexpr int StageCode = 0;
inline constexpr int NonReleaseVersion = 47;
inline QString LongVersion()
{
    return QStringLiteral("14.06.2019, 19:00 Uhr");
}
inline QString ShortVersion()
{
    return QStringLiteral("v1.0");
}
inline QString PackageInfo()
{
    return QStringLiteral("Kaderblick auf Basis von Sport-Informationssystemen");
}

} // namespace Version
