#!/usr/bin/env bash
# Proves what `cmake --install` puts on a coach's machine, from a build that already exists: installs it into a
# throwaway DESTDIR, compares the installed files with the list below (nothing missing, nothing more: no stand-in,
# no picture tool, no test), checks that no installed program names the build folder, validates the desktop entry and
# the AppStream description, and starts the installed program with a throwaway data folder until it shows its team
# list window.
# Usage: bash tools/check-install.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-install.sh <build folder>}

id=de.kaderblick.Kaderblick
expected=(
    bin/kaderblick
    bin/kaderblick-pdfreader
    share/applications/$id.desktop
    share/icons/hicolor/128x128/apps/$id.png
    share/icons/hicolor/16x16/apps/$id.png
    share/icons/hicolor/256x256/apps/$id.png
    share/icons/hicolor/32x32/apps/$id.png
    share/icons/hicolor/48x48/apps/$id.png
    share/icons/hicolor/64x64/apps/$id.png
    share/metainfo/$id.metainfo.xml
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/usr/local
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$work/root$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected"
if ! diff -u "$work/expected" "$work/installed"; then
    echo "check-install: the installed files differ from the list in tools/check-install.sh (- missing, + more)" >&2
    exit 1
fi

# The installed programs name no path of the build they come from (as text of one or two bytes a character): the
# program looks for its report reader beside itself, not in a build folder that a coach's machine does not have.
built=$(cd "$build" && pwd)
for program in "$work/root$prefix"/bin/*; do
    if { strings -d "$program"; strings -d -e l "$program"; } | grep -F "$built"; then
        echo "check-install: $(basename "$program") names the build folder $built" >&2
        exit 1
    fi
done

desktop-file-validate "$work/root$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$work/root$prefix/share/metainfo/$id.metainfo.xml"

bash tools/check-start.sh "$work/root$prefix/bin/kaderblick"
echo "check-install: the install holds exactly the ${#expected[@]} files, names no build folder, validates, and the program starts"
