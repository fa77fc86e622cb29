#!/usr/bin/env bash
# Installs what the build and the program need on Debian 12, only when something is missing.
set -euo pipefail
pacotes=(g++ cmake ninja-build qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n zlib1g-dev
         libbenchmark-dev fonts-liberation2 locales xvfb xauth poppler-utils)
faltam=()
for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${faltam[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    localedef -i pt_BR -c -f UTF-8 pt_BR.UTF-8
fi
