#!/usr/bin/env bash
# The desktop road suite: the user's roads through the real program (tests/desktop/roads.tsv), on a private desktop
# (a virtual screen of 1280 x 800 with a real window manager), driven by xdotool, each road at rest and then with
# the program on two cores kept busy. Builds first; extra arguments go to tests/desktop/roads.py
# (--only REGEX, --mode rest|busy|both).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh

pasta=$(mktemp -d)
trap 'kill ${wm:-} ${xvfb:-} 2>/dev/null; wait ${wm:-} ${xvfb:-} 2>/dev/null; rm -rf "$pasta"' EXIT
exec 3>"$pasta/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$pasta/xvfb.log" 2>&1 & xvfb=$!
for _ in $(seq 1 100); do [ -s "$pasta/display" ] && break; sleep 0.1; done
[ -s "$pasta/display" ] || { echo "Xvfb did not start:"; cat "$pasta/xvfb.log"; exit 2; }
export DISPLAY=":$(head -1 "$pasta/display")"
openbox >"$pasta/openbox.log" 2>&1 & wm=$!
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
python3 tests/desktop/roads.py build "$@"
