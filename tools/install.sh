#!/usr/bin/env bash
# Installs Kaderblick for use against the real portals: installs the Debian packages that are missing, builds a
# release build in build/release and installs the program, its desktop entry, icon and description under the
# prefix. Installing under /usr/local (or another folder this user cannot write) needs root: as root it writes
# itself, as another user through sudo.
# Usage: bash tools/install.sh [PREFIX]     (PREFIX defaults to /usr/local)
# build/release/install_manifest.txt lists every installed file afterwards; `xargs rm < it` removes them again.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-/usr/local}

bash tools/setup-debian.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF
cmake --build build/release --target kaderblick

# The nearest folder of the prefix that exists tells whether this user may write there.
existing=$prefix
until [ -d "$existing" ]; do existing=$(dirname "$existing"); done
as_root=()
if [ ! -w "$existing" ] || { [ -e "$prefix/bin" ] && [ ! -w "$prefix/bin" ]; }; then
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Installing into $prefix needs root: run this command as root." >&2; exit 1; }
        as_root=(sudo)
    fi
fi
"${as_root[@]}" cmake --install build/release

echo "Kaderblick is installed under $prefix. Start it with: $prefix/bin/kaderblick"
