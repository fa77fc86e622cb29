#!/usr/bin/env bash
# Builds and starts the program under a pt_BR locale (in a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/KOVA2011
else
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/KOVA2011
fi
