#!/usr/bin/env bash
# Sets up and builds everything, then runs the whole test suite (which also builds the Debian package,
# validates the desktop entry and metainfo and runs the installed program); non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# --- Sanitizer build: clang with AddressSanitizer and UBSan runs the whole suite again, and the fuzz
# targets for a few seconds each (label "fuzz"). Any sanitizer report fails the run. The package tests
# are left to the first build: they check the packaging, not the code.
cd ..
# -O1 and line tables only: the usual choice for sanitizer runs, and much quicker to build.
echo "Sanitizer build (clang, AddressSanitizer and UBSan) in build-sanitize; output in build-sanitize/build.log"
mkdir -p build-sanitize
if ! { cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DMERA_SANITIZE=ON -DMERA_BUILD_FUZZ=ON -DMERA_BUILD_BENCH=OFF -DMERA_FUZZ_SECONDS=5 &&
        cmake --build build-sanitize; } >build-sanitize/build.log 2>&1; then
    tail -n 40 build-sanitize/build.log >&2
    echo "The sanitizer build failed; the whole output is in build-sanitize/build.log" >&2
    exit 1
fi
cd build-sanitize
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
    UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$PWD/../tests/sanitizer/lsan.supp" \
    ctest --output-on-failure -j2 -E '^package_'
