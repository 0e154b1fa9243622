#!/usr/bin/env bash
# Sets up and builds everything, then runs the whole test suite (which also builds the Debian package,
# validates the desktop entry and metainfo and runs the installed program); non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
