#!/usr/bin/env bash
# Starts a built or installed Kaderblick the way a coach does, with a throwaway data folder, on a virtual display
# (Xvfb), and waits until its team list window is on the screen, as tools/demo-headless.sh does; then ends it.
# Fails when the program ends first or the window does not appear within a minute. Requests go to a closed loopback
# port, so the start-up's online test reaches no one.
# Usage: bash tools/check-start.sh PROGRAM
set -euo pipefail
program=$(command -v "${1:?usage: check-start.sh PROGRAM}")

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

XDG_DATA_HOME=$home KADERBLICK_REDIRECT=127.0.0.1:9 QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
    bash -c '
        "$1" &
        pid=$!
        trap "kill $pid 2>/dev/null || true" EXIT
        for _ in $(seq 600); do
            if xdotool search --onlyvisible --name "^Quillet: Analyse von Mannschaften und Spielen\$" >/dev/null 2>&1; then
                exit 0
            fi
            if ! kill -0 $pid 2>/dev/null; then
                wait $pid && status=0 || status=$?
                echo "check-start: $1 ended with status $status before its team list window appeared" >&2
                exit 1
            fi
            sleep 0.1
        done
        echo "check-start: $1 showed no team list window within a minute" >&2
        exit 1
    ' check-start "$program"

if [ ! -f "$home/QX-Kaderblick.db" ]; then
    echo "check-start: $program showed its window but made no data file in $home" >&2
    exit 1
fi
echo "check-start: $program showed its team list window"
