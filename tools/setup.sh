#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only what is missing), then configures and builds.
#   bash tools/setup.sh program   builds the program and its data only (the quick first run)
#   bash tools/setup.sh           builds everything: program, tests, benchmarks
# Prints a few lines; the whole output goes to build/setup.log and its end is shown on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}

packages=(g++ lld cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libsqlcipher-dev
          sqlcipher libbenchmark-dev libxxhash-dev libgl-dev librsvg2-bin xvfb xauth dbus-daemon libproj-dev proj-data
          libxlsxwriter-dev libssl-dev)
# Sanitizer build and fuzz targets (tools/test.sh): clang and its runtimes (ASan, UBSan, libFuzzer).
packages+=(clang libclang-rt-14-dev)
if [ "$what" != program ]; then
    # The tests also build the Debian package and validate the desktop entry and metainfo.
    packages+=(dpkg-dev file desktop-file-utils appstream)
    # The export tests read workbooks back with a reader that is not ours.
    packages+=(python3-openpyxl)
fi

mkdir -p build
log=build/setup.log
: >"$log"
quietly() {
    if ! "$@" >>"$log" 2>&1; then
        echo "Failed: $*" >&2
        tail -n 40 "$log" >&2
        echo "The whole output is in $log" >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    quietly apt-get update -qq
    quietly apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

start=$SECONDS
# -g1 (line tables and function names) is all a profile or a backtrace needs, and it halves the build.
quietly cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
if [ "$what" = program ]; then
    echo "Building MERA Recorder (the first build takes a few minutes)..."
    quietly cmake --build build --target mera-recorder
else
    echo "Building MERA Recorder, its tests and benchmarks (the first build takes a while)..."
    quietly cmake --build build
fi
echo "Built in $((SECONDS - start)) s."
