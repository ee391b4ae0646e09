#!/usr/bin/env bash
# Runs a command on a display of its own that the openbox window manager manages, as on a coach's desktop. A window
# manager places, stacks and focuses windows in ways that neither the headless platform nor a bare X server shows:
# a window that opens without taking the keyboard may land under the active one. Starts Xvfb on a free display
# (1920 by 1080, or the size KB_TEST_SCREEN names, such as 1024x768), openbox with its stock settings on it, waits until openbox manages the screen, runs the command
# there with QT_QPA_PLATFORM=xcb, and ends both afterwards with the command's status. The tests find the window
# manager on the display itself (tests/support/WindowManager).
# Usage: bash tools/with-openbox.sh <command> [argument...]
set -euo pipefail
(($#)) || { echo "usage: with-openbox.sh <command> [argument...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=
wm=
finish() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# Both programs say through a pipe when they are ready; opened for reading and writing, the pipe never blocks the
# opening, and a program that dies before it is ready ends the wait at the time limit instead of hanging it.
mkfifo "$work/display" "$work/managed"
exec {display_fd}<>"$work/display" {managed_fd}<>"$work/managed"

Xvfb -displayfd "$display_fd" -screen 0 "${KB_TEST_SCREEN:-1920x1080}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 30 -u "$display_fd" number; then
    echo "with-openbox: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"

# The stock settings, not those of whoever runs the tests.
config=()
[ ! -f /etc/xdg/openbox/rc.xml ] || config=(--config-file /etc/xdg/openbox/rc.xml)
openbox --sm-disable "${config[@]}" --startup "sh -c 'echo >$work/managed'" >"$work/openbox.log" 2>&1 &
wm=$!
if ! read -r -t 30 -u "$managed_fd"; then
    echo "with-openbox: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit $status
