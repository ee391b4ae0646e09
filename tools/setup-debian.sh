#!/usr/bin/env bash
# Installs the Debian packages Kaderblick needs to build, test and run, and only those that are missing, so a
# machine that has them all needs no network and no root. Installing needs root: as root it runs apt-get itself,
# as another user through sudo.
#   bash tools/setup-debian.sh           what the build and the tests need
#   bash tools/setup-debian.sh --demo    also what the demo without a display needs
#   bash tools/setup-debian.sh --list    prints the build and test list, one package a line, and installs nothing
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-private-dev qt6-charts-dev qt6-httpserver-dev qt6-websockets-dev libqt6opengl6-dev libgl-dev
    qt6-translations-l10n
    libsqlcipher-dev libpoppler-qt6-dev libbenchmark-dev libhunspell-dev hunspell-de-de
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool openbox desktop-file-utils appstream
    # The portals are asked over https: Qt loads OpenSSL at run time and checks certificates against the system's
    # authorities, so neither shows up as a build dependency.
    ca-certificates libssl3
    fonts-dejavu-core fonts-symbola
)

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# The demo without a display takes its screenshot of the window with ImageMagick.
if [ "${1:-}" = "--demo" ]; then
    packages+=(imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Installing needs root: run this command as root, or install sudo." >&2
        exit 1
    fi
    as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
