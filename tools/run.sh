#!/usr/bin/env bash
# Sets up and builds the program only, then starts MERA Recorder (under xvfb-run when there is no
# display). Arguments go to the program, e.g. bash tools/run.sh --version
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh program
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a build/bin/mera-recorder "$@"
fi
exec build/bin/mera-recorder "$@"
