#!/usr/bin/env bash
# Set-up and build: installs what is missing, configures once, builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja
cmake --build build
