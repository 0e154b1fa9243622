#!/bin/bash
# Times start-up to the first window on screen under Xvfb: the program (a user already set up, an empty
# month) against a bare Qt main window, each started RUNS times, alternately; and, for information, a bare
# window that draws text (bench/startup/text_window.cpp). Prints the medians, their spread (lowest and
# highest), the ratio of the medians and the median of the paired runs' ratios, in wall and in CPU time.
#   bash bench/startup/first_show.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-31}
for tool in "$build/bench/first_show" "$build/bench/bare_window" "$build/bench/text_window" "$build/bin/mera-recorder"; do
    [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (Debian package xvfb)" >&2; exit 1; }
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is needed (Debian package dbus-daemon)" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents/MERA DB Records"
printf 'Hart MI\r\nDunby\r\nSK123456\r\n' >"$home/Documents/MERA DB Records/user.con"

# One process under one X server; the program's first run copies the database, so it runs once unmeasured.
# -noreset: by default the server resets whenever its last client leaves, and a program started in
# that moment finds no display.
# A session bus, as every desktop session has: a window with a menu bar asks the bus whether the
# desktop shows menus itself, and with no bus at all libdbus forks the program to look for one, a few
# milliseconds no user pays. (Its complaint about the open-file limit, as root, is dropped.)
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- bash -c '
    probe=$1; bare=$2; text=$3; program=$4; runs=$5; export HOME=$6 XDG_RUNTIME_DIR=$6
    "$probe" "$program" >/dev/null
    for ((i = 0; i < runs; i++)); do
        echo "bare $("$probe" "$bare")"
        echo "text $("$probe" "$text")"
        echo "program $("$probe" "$program")"
    done' _ "$build/bench/first_show" "$build/bench/bare_window" "$build/bench/text_window" "$build/bin/mera-recorder" \
    "$runs" "$home" 2> >(grep -v "Failed to set fd limit" >&2) |
python3 -c '
import statistics, sys
times = {"bare": ([], []), "text": ([], []), "program": ([], [])}
for line in sys.stdin:
    name, wall, cpu = line.split()
    times[name][0].append(float(wall)); times[name][1].append(float(cpu))
for i, kind in enumerate(("wall", "cpu")):
    b, p = times["bare"][i], times["program"][i]
    mb, mp = statistics.median(b), statistics.median(p)
    # Each program run beside the bare run just before it: a ratio that passing load on the machine moves less.
    pairs = sorted(y / x for x, y in zip(b, p))
    print(f"{kind:4} to first show: bare window {mb:7.1f} ms ({min(b):.1f}-{max(b):.1f}), "
          f"program {mp:7.1f} ms ({min(p):.1f}-{max(p):.1f}), ratio {mp / mb:.2f}x (limit 1.5x); "
          f"paired runs {statistics.median(pairs):.2f}x ({pairs[len(pairs) // 4]:.2f}-{pairs[(3 * len(pairs)) // 4]:.2f} "
          f"middle half)")
for i, kind in enumerate(("wall", "cpu")):
    t, p = times["text"][i], times["program"][i]
    mt, mp = statistics.median(t), statistics.median(p)
    print(f"{kind:4}, for information: a bare window with a menu bar and a label {mt:7.1f} ms ({min(t):.1f}-{max(t):.1f}), "
          f"the program {mp / mt:.2f}x of it")
'
