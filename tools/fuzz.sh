#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build for longer than the test command does:
#   bash tools/fuzz.sh [seconds per target, default 300]
# Run bash tools/test.sh once first (it makes build-sanitize). Inputs that crash land in
# build-sanitize/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
cmake --build build-sanitize
for target in build-sanitize/fuzz/fuzz_*; do
    name="$(basename "$target")"
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="build-sanitize/fuzz/artifacts/$name-" \
        "build-sanitize/fuzz/corpus/${name#fuzz_}" "tests/fuzz/corpus/${name#fuzz_}"
done
