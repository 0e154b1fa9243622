#!/bin/bash
# Takes the pictures of the main window that the package's metainfo and the README show, from the
# program itself (the window-fitting test drives it on an offscreen screen of the given size), and puts
# them in data/screenshots. Run after a build: bash tools/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tst_screenfit >/dev/null
out=data/screenshots
mkdir -p "$out"
shoot() { # file, screen, font increases
    MERA_SCREENSHOT="$out/$1" MERA_SCREENSHOT_INCREASES="$3" LC_ALL=C.UTF-8 \
        QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/data/screens/$2.json" \
        "$build/tests/tst_screenfit" screenshot >/dev/null
    echo "$out/$1"
}
shoot main-window.png screen-1366x768-100 0
shoot main-window-large-text.png screen-1024x768-100 8
