#!/usr/bin/env bash
# Installs the Debian packages Kaderblick needs to build, test and run, and only those that are missing, so a
# machine that has them all needs no network. Run as root. With --demo also what the demo without a display needs.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev qt6-httpserver-dev qt6-websockets-dev libqt6opengl6-dev libgl-dev
    qt6-translations-l10n
    libsqlcipher-dev libbenchmark-dev libhunspell-dev hunspell-de-de
    clang libclang-rt-14-dev
    xvfb xauth
    fonts-dejavu-core fonts-symbola
)

# The demo without a display drives the window with xdotool and takes its screenshot with ImageMagick.
if [ "${1:-}" = "--demo" ]; then
    packages+=(xdotool imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Please run as root to install the missing packages." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
