#!/usr/bin/env bash
# The demo on a machine without a display, run inside xvfb-run by tools/run-demo.sh: starts Kaderblick, pastes the
# SIS-Handball demo address into the team list window, presses "Los!", waits for the analysis and saves a
# screenshot of the analysed team, so a newcomer can look at it. Needs KADERBLICK_REDIRECT and XDG_DATA_HOME set.
# Usage: demo-headless.sh PROGRAM ADDRESS SCREENSHOT
set -euo pipefail
program=$1 address=$2 screenshot=$3

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

for _ in $(seq 100); do xdotool search --name "^Quillet" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
# Without a window manager the team list window sits at the top left; the address field and "Los!" are at the
# bottom of its 1024 x 768 content area.
xdotool mousemove 500 757 click 1
xdotool type --delay 1 "$address"
xdotool mousemove 972 757 click 1

for _ in $(seq 600); do xdotool search --name "^Kaderblick: " >/dev/null 2>&1 && break; sleep 0.1; done
window=$(xdotool search --name "^Kaderblick: " | head -n 1 || true)
if [ -z "$window" ]; then
    import -window root "$screenshot"
    echo "The analysis did not finish within a minute; the screenshot shows what the program showed." >&2
    exit 1
fi
xdotool windowmove "$window" 0 0
sleep 1
import -window root "$screenshot"
