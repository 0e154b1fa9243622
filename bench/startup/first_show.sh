#!/bin/bash
# Times start-up under Xvfb, to the first window on screen and to "ready" (drawn, the pickers filled: the
# program idle after it): the program (a user already set up, an empty month) against a bare Qt main window
# and against a plain window holding the same controls (bench/startup/controls_window.cpp), each started
# RUNS times, alternately; and, for information, a bare window that draws text (text_window.cpp). Prints the
# medians, their spread (lowest and highest), the ratio of the medians and the median of the paired runs'
# ratios, in wall and in CPU time.
#   bash bench/startup/first_show.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-31}
for tool in "$build/bench/first_show" "$build/bench/bare_window" "$build/bench/text_window" \
    "$build/bench/controls_window" "$build/bin/mera-recorder"; do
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
    probe=$1; bare=$2; text=$3; controls=$4; program=$5; runs=$6; export HOME=$7 XDG_RUNTIME_DIR=$7
    "$probe" "$program" >/dev/null
    for ((i = 0; i < runs; i++)); do
        echo "bare $("$probe" "$bare")"
        echo "text $("$probe" "$text")"
        echo "controls $("$probe" "$controls")"
        echo "program $("$probe" "$program")"
    done' _ "$build/bench/first_show" "$build/bench/bare_window" "$build/bench/text_window" \
    "$build/bench/controls_window" "$build/bin/mera-recorder" "$runs" "$home" \
    2> >(grep -v "Failed to set fd limit" >&2) |
python3 -c '
import statistics, sys
times = {}
for line in sys.stdin:
    name, *values = line.split()
    times.setdefault(name, []).append([float(v) for v in values])

def column(name, i):
    return [run[i] for run in times[name]]

def goal(what, yardstick, i, limit):
    y, p = column(yardstick, i), column("program", i)
    my, mp = statistics.median(y), statistics.median(p)
    # Each program run beside the yardstick run just before it: a ratio that passing load moves less.
    pairs = sorted(b / a for a, b in zip(y, p))
    r = mp / my
    state = "ok" if limit is not None and r <= limit else "OVER"
    verdict = "" if limit is None else f" (limit {limit}x) {state}"
    print(f"  {what}: {yardstick} window {my:7.1f} ms ({min(y):.1f}-{max(y):.1f}), program {mp:7.1f} ms "
          f"({min(p):.1f}-{max(p):.1f}), ratio {r:.2f}x{verdict}; "
          f"paired runs {statistics.median(pairs):.2f}x ({pairs[len(pairs) // 4]:.2f}-{pairs[(3 * len(pairs)) // 4]:.2f} "
          f"middle half)")

print("Start-up under Xvfb (medians):")
for i, clock in ((0, "wall"), (1, "cpu")):
    goal(f"{clock:4} to first show", "bare", i, 1.5)
for i, clock in ((2, "wall"), (3, "cpu")):
    goal(f"{clock:4} to ready", "controls", i, 1.3)
for i, clock in ((2, "wall"), (3, "cpu")):
    goal(f"{clock:4} to ready, for information", "bare", i, None)
for i, clock in ((0, "wall"), (1, "cpu")):
    t, p = column("text", i), column("program", i)
    print(f"  {clock:4} to first show, for information: a bare window with a menu bar and a label "
          f"{statistics.median(t):7.1f} ms, the program {statistics.median(p) / statistics.median(t):.2f}x of it")
# What the same kinds of controls cost any program: the controls window against the bare one.
for i, clock in ((0, "wall"), (1, "cpu")):
    c, b = column("controls", i), column("bare", i)
    print(f"  {clock:4} to first show, for information: the controls window {statistics.median(c):7.1f} ms, "
          f"{statistics.median(c) / statistics.median(b):.2f}x the bare window")
'
