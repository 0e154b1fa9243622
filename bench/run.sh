#!/bin/bash
# The benchmarks of what the user meets, with their goals: start-up against a bare main window (under
# Xvfb); then every whole action on the real windows (open, first Add, viewer open, save, and their
# yardsticks), each in a process of its own so that its first run is the cold one a user meets first,
# followed by warm runs, and in several such processes (five at 100k, three at 1M) for their medians; the
# viewer's find at a million records; the later edits, pickers and memory.
# Ends with each goal, its figure and whether it holds (bench/goals.py); then the exports against the
# month file's save, and "My Records" over ten years of records and over a million, with their goals.
#   bash bench/run.sh [BUILD_DIR]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
quiet() { grep -v "^This plugin does not support" || true; }

if [ -x "$build/bench/first_show" ] && command -v xvfb-run >/dev/null; then
    bash "$here/startup/first_show.sh" "$build" 21
else
    echo "start-up: skipped (needs xvfb-run and build/bench/first_show, which needs the xcb headers)"
fi

n=0
run() { # BENCHMARK FILTER: one process, its results kept for the goals
    local program=$1 filter=$2
    n=$((n + 1))
    "$build/bench/$program" --benchmark_filter="$filter" --benchmark_out="$out/$n.json" \
        --benchmark_out_format=json 2>&1 | quiet
}
# Each action in several processes, in turn: goals.py takes the median of their cold runs, and of their warm.
for size in 100000 1000000; do
    repeats=5
    [ "$size" = 1000000 ] && repeats=3
    for ((r = 0; r < repeats; r++)); do
        for action in ReadAndSplitFile OpenFile OpenFileAndFirstAdd ViewerOpen PlainWriteSyncRename SaveAfterAdd; do
            run bench_actions "^BM_$action/$size/"
        done
    done
done
run bench_actions "^BM_(Later|Picker|Memory)"
run bench_viewer "^BM_FindKey/"
python3 "$here/goals.py" "$out"/*.json

echo
echo "Exports (100k records):"
"$build/bench/bench_export" --benchmark_repetitions=3 2>&1 | quiet | sed -n '/^Ratios/,$p'

echo
echo "My Records (240k and 1M records):"
"$build/bench/bench_library" 2>&1 | quiet | sed -n '/^Goals/,$p'
