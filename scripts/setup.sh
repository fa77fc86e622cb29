#!/usr/bin/env bash
# Installs what the build, the tests, the benchmarks and the program need on Debian 12, only when
# something is missing.
set -euo pipefail
pacotes=(
    g++ cmake ninja-build                        # the build
    qt6-base-dev zlib1g-dev libsqlite3-dev       # find_package: Qt6, ZLIB, SQLite3 (the program calls SQLite itself)
    qt6-base-private-dev                         # Qt6::GuiPrivate: the program and the tests speak with the window system (qpa)
    libdeflate-dev                               # find_package(LibDeflate): the CRC-32 of the program's files
    libbenchmark-dev                             # find_package(benchmark): the benchmarks
    libqt6sql6-sqlite                            # Qt's SQLite driver, which qt6-base-dev does not pull
    qt6-translations-l10n                        # Portuguese texts of Qt's own buttons
    fonts-liberation2                            # "Arial" and "Courier New" for screens and printouts
    fonts-dejavu-core                            # the screens' sans-serif face: without it fontconfig gives a fixed-pitch one
    locales                                      # the pt_BR.UTF-8 locale the program and tests run under
    poppler-utils                                # pdftotext: the tests read printed PDFs back
    xvfb xauth                                   # xvfb-run: scripts/run.sh without a display
    libx11-dev                                   # find_package(X11): it fails without Xlib's headers and libX11
    libxcb1-dev                                  # X11::xcb: the program asks the X server where the keyboard focus is
    e2fsprogs                                    # chattr: the tests' write-protected folders when run as root
    openbox xdotool x11-utils x11-apps xclip python3  # the desktop road suite: window manager, keys, windows, screenshots, clipboard
)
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
