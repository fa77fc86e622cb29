#!/usr/bin/env bash
# Builds and starts the program under a pt_BR locale (in a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
# Given to the program through env, not set in this shell: a shell started before set-up made the
# locale cannot take it (the C library keeps the missing locale archive for the process's life).
ambiente=(env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "${ambiente[@]}" build/bin/KOVA2011
else
    exec "${ambiente[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/KOVA2011
fi
