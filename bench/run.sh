#!/bin/bash
# The benchmarks of what the user feels, with their ratios: start-up against a bare main window (under
# Xvfb), then opening a file, adding, memory and the long picker on the real main window, then the exports
# against the month file.
#   bash bench/run.sh [BUILD_DIR]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
if [ -x "$build/bench/first_show" ] && command -v xvfb-run >/dev/null; then
    bash "$here/startup/first_show.sh" "$build" 31
else
    echo "start-up: skipped (needs xvfb-run and build/bench/first_show, which needs the xcb headers)"
fi
"$build/bench/bench_actions" --benchmark_repetitions=5 2>&1 | grep -v "^This plugin does not support"
"$build/bench/bench_export" --benchmark_repetitions=5 2>&1
