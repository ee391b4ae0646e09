#!/usr/bin/env bash
# Installs what is missing, builds Kaderblick and starts it against the loopback stand-in of the league portals,
# with a throwaway data folder, so a team can be registered and analysed without internet.
# Usage: bash tools/run-demo.sh (as root or as a user with sudo; root is asked for only to install)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh --demo

cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF
cmake --build build/demo -j "$(nproc)"

data=$(mktemp -d /tmp/kaderblick-demo.XXXXXX)
sim=build/demo/tools/portal-sim/kaderblick-portal-sim
if [ -x "$sim" ]; then
    "$sim" --port 0 --port-file "$data/port" --log "$data/requests.log" &
    sim_pid=$!
    trap 'kill $sim_pid 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -s "$data/port" ] && break; sleep 0.1; done
    export KADERBLICK_REDIRECT="127.0.0.1:$(cat "$data/port")"
    echo "Stand-in of the portals on $KADERBLICK_REDIRECT. Paste one of these addresses into the team list window:"
    "$sim" --print-demo-addresses
fi
export XDG_DATA_HOME="$data"
echo "Data folder of this demo: $data"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    build/demo/kaderblick
else
    # No display: register and analyse the SIS-Handball demo team without a hand on the mouse, and keep a
    # screenshot of the result.
    address=$("$sim" --print-demo-addresses | sed -n 's/^SIS-Handball: //p')
    xvfb-run -a -s "-screen 0 1300x1000x24" bash tools/demo-headless.sh build/demo/kaderblick "$address" "$data/demo.png"
    echo "No display here: the SIS-Handball demo team was registered and analysed. Look at $data/demo.png"
    echo "(the requests the program made are in $data/requests.log)."
fi
