#!/usr/bin/env bash
# Sets up and builds, then starts MERA Recorder (under xvfb-run when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a build/bin/mera-recorder
fi
exec build/bin/mera-recorder
