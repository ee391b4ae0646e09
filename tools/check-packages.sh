#!/usr/bin/env bash
# Proves the package list of tools/setup-debian.sh complete for a configured build: every Debian package that owns a
# file the build used (the CMake package files the configure step read, the programs it runs, the libraries of the
# link lines, every system header the compiler read, the libraries the built programs load) must be in the list or be
# pulled in by a package in it (its dependencies, recursively, as installed here). Fails and names the packages and
# one file of each when it is not so, and names any such file that no package owns.
# Usage: bash tools/check-packages.sh <build folder>...
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

system_paths() { grep -ohE '/(usr|lib|lib64|bin|sbin|opt)/[A-Za-z0-9._+@/-]*' "$@" 2>/dev/null || true; }

for build in "$@"; do
    [ -f "$build/CMakeCache.txt" ] || { echo "check-packages: $build is not a configured build" >&2; exit 2; }
    # The programs the build runs. CMake finds more (llvm-ar beside clang, GLU beside OpenGL) than the build uses;
    # only what the build files name counts.
    grep -E '^(CMAKE_C_COMPILER|CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM|CMAKE_COMMAND|CMAKE_CTEST_COMMAND|PKG_CONFIG_EXECUTABLE):' \
        "$build/CMakeCache.txt" | system_paths - >>"$work/paths"
    # The build files name the compiler and archiver of every rule, every library of the link lines and every CMake
    # file the configure step read (the package files included).
    system_paths "$build"/*.ninja "$build"/CMakeFiles/rules.ninja >>"$work/paths"
    find "$build" -name AutogenInfo.json -exec grep -ohE '"/(usr|lib)/[^"]*"' {} + | tr -d '"' >>"$work/paths" || true
    # Every header the compiler read, from ninja's record of the dependencies.
    if [ -f "$build/build.ninja" ]; then
        ninja -C "$build" -t deps | sed -n 's/^ *\(\/.*\)$/\1/p' | system_paths - >>"$work/paths"
    fi
    # Every library the built programs load.
    find "$build" -type f -perm -u+x ! -name '*.so*' -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print |
        while read -r program; do
            ldd "$program" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p; s/^\t\(\/[^ ]*\) .*/\1/p'
        done >>"$work/paths"
done

# Files only, each once; a file is looked up under its own name, its resolved name and its name on the other side of
# the /lib and /usr/lib merge, because dpkg knows it under the name its package ships.
sort -u "$work/paths" | while read -r path; do
    [ -f "$path" ] || continue
    real=$(readlink -f "$path")
    for name in "$path" "$real"; do
        printf '%s\t%s\n' "$path" "$name"
        case "$name" in
        /usr/lib/*) printf '%s\t%s\n' "$path" "${name#/usr}" ;;
        /lib/*) printf '%s\t%s\n' "$path" "/usr$name" ;;
        /usr/bin/*) printf '%s\t%s\n' "$path" "${name#/usr}" ;;
        /bin/*) printf '%s\t%s\n' "$path" "/usr$name" ;;
        esac
    done
done | sort -u >"$work/names"
cut -f2 "$work/names" | sort -u | xargs -r dpkg -S 2>/dev/null |
    sed -n 's/^\(.*\): \(\/.*\)$/\2\t\1/p' | sort -u >"$work/owners" || true

# file -> owning packages (architecture suffix dropped)
awk -F'\t' 'NR == FNR { owners[$1] = owners[$1] "," $2; next }
            { if ($2 in owners) used[$1] = used[$1] owners[$2]; else if (!($1 in used)) used[$1] = "" }
            END { for (f in used) print f "\t" used[f] }' "$work/owners" "$work/names" |
    sed 's/:[a-z0-9]*\([,]\|$\)/\1/g' >"$work/used"

# Everything the list pulls in, as installed here.
# Essential packages are on every Debian system, so they and what they pull in count as listed.
mapfile -t listed < <(bash tools/setup-debian.sh --list
    dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances "${listed[@]}" | grep -v '^ ' | sed 's/:.*//' | sort -u >"$work/closure"

status=0
awk -F'\t' '$2 == "" { print $1 }' "$work/used" | sort >"$work/unowned"
if [ -s "$work/unowned" ]; then
    echo "check-packages: the build uses files that no Debian package owns:" >&2
    sed 's/^/    /' "$work/unowned" >&2
    status=1
fi
awk -F'\t' '$2 != "" { n = split($2, p, ","); for (i = 1; i <= n; i++) if (p[i] != "") print p[i] "\t" $1 }' \
    "$work/used" | sed 's/^ *//' | sort -u -k1,1 >"$work/packages"
cut -f1 "$work/packages" | sort -u | comm -23 - "$work/closure" >"$work/outside"
# A file shared by several packages counts as covered when one of them is.
while read -r package; do
    file=$(awk -F'\t' -v p="$package" '$1 == p { print $2; exit }' "$work/packages")
    if grep -F -- "$file" "$work/used" | cut -f2 | tr ',' '\n' | sed 's/^ *//' | grep -qxFf "$work/closure"; then
        continue
    fi
    echo "check-packages: $package (for example $file) is used by the build but neither in tools/setup-debian.sh" \
        "nor pulled in by a package there" >&2
    status=1
done <"$work/outside"
((status)) || echo "check-packages: all $(cut -f1 "$work/packages" | sort -u | wc -l) packages the build uses are" \
    "in tools/setup-debian.sh or pulled in by it"
exit $status
