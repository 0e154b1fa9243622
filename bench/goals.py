#!/usr/bin/env python3
"""Prints each goal of the whole-action benchmarks with its figure and whether it holds, from the JSON files
Google Benchmark wrote (bench/run.sh runs each whole action in a process of its own, so that its first run
is the cold one). Cold figures are the first run of the action in its process (counters cold_wall_ms and
cold_cpu_ms); warm ones are the mean of the runs after it. An action run in several processes gives the
median of each figure over them: one cold run moves by half its time from process to process. Wall time is
shown beside CPU time.
    python3 bench/goals.py FILE.json..."""
import json
import statistics
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
processes = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f).get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            # "BM_OpenFile/100000/iterations:5" -> "BM_OpenFile/100000"
            name = "/".join(p for p in b["name"].split("/") if not p.startswith("iterations:"))
            unit = UNIT_MS[b.get("time_unit", "ns")]
            processes.setdefault(name, []).append({
                "warm wall": b["real_time"] * unit,
                "warm cpu": b["cpu_time"] * unit,
                "cold wall": b.get("cold_wall_ms"),
                "cold cpu": b.get("cold_cpu_ms"),
                **{k: v for k, v in b.items() if isinstance(v, (int, float))},
            })
runs = {}
for name, each in processes.items():
    keys = {k for run in each for k in run}
    runs[name] = {k: statistics.median(v) for k in keys
                  if (v := [run[k] for run in each if run.get(k) is not None])}
    runs[name]["processes"] = len(each)

held = missing = over = 0


def line(what, value, limit, text, unit="x"):
    global held, over
    ok = value <= limit
    held += ok
    over += not ok
    print(f"  {what:58} {value:8.2f}{unit} (limit {limit:g}{unit}) {'ok' if ok else 'OVER'}   [{text}]")


def ratio(what, action, yardstick, limit, kinds=("cold", "warm"), clocks=("wall", "cpu"), floor=None):
    """floor: the yardstick's own kind ("cold") whatever the action's, for a floor the user's machine meets."""
    global missing
    for kind in kinds:
        for clock in clocks:
            key = f"{kind} {clock}"
            a, y = runs.get(action, {}).get(key), runs.get(yardstick, {}).get(f"{floor or kind} {clock}")
            if a is None or y is None or y <= 0:
                missing += 1
                print(f"  {what + ', ' + key:58}  no figure (did {action} and {yardstick} run?)")
                continue
            line(f"{what}, {key}", a / y, limit, f"{a:.1f} ms against {y:.1f} ms")


def most(what, action, limit, kinds=("warm",), clocks=("wall", "cpu")):
    global missing
    for kind in kinds:
        for clock in clocks:
            v = runs.get(action, {}).get(f"{kind} {clock}")
            if v is None:
                missing += 1
                print(f"  {what + ', ' + kind + ' ' + clock:58}  no figure (did {action} run?)")
                continue
            line(f"{what}, {kind} {clock}", v, limit, action, " ms")


def counter(what, action, name, limit):
    global missing
    v = runs.get(action, {}).get(name)
    if v is None:
        missing += 1
        print(f"  {what:58}  no figure (did {action} run?)")
        return
    line(what, v, limit, f"{action} {name}")


print("\nGoals of the whole actions (cold: the first run in its own process; warm: the runs after it;"
      " each the median over the processes the action ran in):")
ratio("open 100k + first Add / cold read+split of the file", "BM_OpenFileAndFirstAdd/100000",
      "BM_ReadAndSplitFile/100000", 5, floor="cold")
ratio("open 1M + first Add / cold read+split of the file", "BM_OpenFileAndFirstAdd/1000000",
      "BM_ReadAndSplitFile/1000000", 5, floor="cold")
ratio("open 1M + first Add / the same at 100k", "BM_OpenFileAndFirstAdd/1000000", "BM_OpenFileAndFirstAdd/100000", 12)
ratio("viewer open 100k / main window open", "BM_ViewerOpen/100000", "BM_OpenFile/100000", 1.2)
ratio("viewer open 1M / main window open", "BM_ViewerOpen/1000000", "BM_OpenFile/1000000", 1.2)
ratio("save 100k / plain write+fsync+rename", "BM_SaveAfterAdd/100000", "BM_PlainWriteSyncRename/100000", 2)
ratio("save 1M / plain write+fsync+rename", "BM_SaveAfterAdd/1000000", "BM_PlainWriteSyncRename/1000000", 2)
most("viewer find at 1M, a key (ms)", "BM_FindKey/sorted:0", 50)
most("viewer find at 1M sorted by date, a key (ms)", "BM_FindKey/sorted:1", 50)
for action in ("LaterAdd", "LaterDelete", "LaterCountChange", "LaterCommentEdit"):
    ratio(f"{action} at 100k / at 100", f"BM_{action}/100000", f"BM_{action}/100", 2, kinds=("warm",), clocks=("cpu",))
most("picker of 50k drops down (ms)", "BM_PickerDropDown/50000", 50, clocks=("cpu",))
most("picker of 50k, first key (ms)", "BM_PickerFirstKey/50000", 10, clocks=("cpu",))
counter("memory held / file size", "BM_MemoryLoadAddSave/100000", "held_per_file_byte", 2.5)
counter("memory peak / file size", "BM_MemoryLoadAddSave/100000", "peak_per_file_byte", 3)
# Beside the open's growth from 100k to 1M: the floor's own, on this machine (a million records no longer fit the
# processor's caches, and every page of them is new to the process).
for clock in ("wall", "cpu"):
    a = runs.get("BM_ReadAndSplitFile/1000000", {}).get(f"cold {clock}")
    b = runs.get("BM_ReadAndSplitFile/100000", {}).get(f"cold {clock}")
    if a and b:
        print(f"  {'for information: cold read+split 1M / at 100k, ' + clock:58} {a / b:8.2f}x"
              f"              [{a:.1f} ms against {b:.1f} ms]")
print(f"  {held} held, {over} over, {missing} without a figure")
