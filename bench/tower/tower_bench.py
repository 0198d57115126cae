#!/usr/bin/env python3
"""Times the generated towers headless, played by the bot, in three windows:

  top      frames from TOP_FROM to TOP_TO seconds of play (the first stages);
  deep     the last DEEP seconds before the ball reaches the end stage;
  descent  frames from TOP_FROM seconds until the end stage is reached;

plus the load of the tower: the wall time of the frame that loads the level
scene and of the next one (which starts its objects and steps them first).
The end stage's start time comes from one traced run of each tower (runs are
reproducible: the frame duration is fixed and the seed is given). Each figure
is the best (lowest) of REPEAT runs; the last line gives the ratio of the
tallest tower to the first for each column.

usage: tower_bench.py GLOOPA ASSETS WORK REPEAT "26 90 272 908"
Environment: TOP_FROM (6), TOP_TO (60), DEEP (54).
"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOP_FROM = float(os.environ.get("TOP_FROM", "6"))
TOP_TO = float(os.environ.get("TOP_TO", "60"))
DEEP = float(os.environ.get("DEEP", "54"))


def run(gloopa, work, assets, *flags):
    data = work / "data"
    shutil.rmtree(data, ignore_errors=True)
    out = subprocess.run([gloopa, "--headless", "--autoplay", "--seed", "1", "--data-dir", str(data),
                          "--assets", str(assets), *flags],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
    lines = out.stdout.strip().splitlines()
    if not lines:
        sys.exit("tower_bench: %s printed nothing (exit %d)" % (gloopa, out.returncode))
    return json.loads(lines[-1])


def end_stage_time(gloopa, work, assets):
    trace = work / "trace.jsonl"
    run(gloopa, work, assets, "--levels", "1", "--trace", str(trace))
    with trace.open() as f:
        for line in f:
            if '"Stage.OnStageStarted"' not in line:
                continue
            e = json.loads(line)
            if e.get("args") == ["EndStage"]:
                return float(e["t"])
    sys.exit("tower_bench: the bot never reached the end stage of %s" % assets)


def timed(summary):
    t = summary.get("timed")
    return t["ms_per_frame"] if t and t.get("frames") else None


def level_load(summary):
    loads = summary.get("loads_ms")
    return max(loads) if loads else None


def best(values):
    values = [v for v in values if v is not None]
    return min(values) if values else None


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    gloopa, assets, work, repeat = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), int(sys.argv[4])
    towers = [int(n) for n in sys.argv[5].split()]
    print("   %6s %6s %9s | %10s %10s %10s | %9s" %
          ("stages", "tiles", "end at s", "top ms", "deep ms", "descent ms", "load ms"))
    rows = []
    for n in towers:
        tower = work / ("tower%d" % n)
        subprocess.run([sys.executable, str(HERE / "make_tower.py"), str(assets), str(n), str(tower)], check=True)
        end = end_stage_time(gloopa, work, tower)
        deep_from = max(TOP_FROM, end - DEEP)
        top, deep, descent, loads = [], [], [], []
        for _ in range(repeat):
            for window, (t0, t1) in (("top", (TOP_FROM, TOP_TO)), ("deep", (deep_from, end)),
                                     ("descent", (TOP_FROM, end))):
                s = run(gloopa, work, tower, "--time-from", "%.3f" % t0, "--max-seconds", "%.3f" % t1)
                {"top": top, "deep": deep, "descent": descent}[window].append(timed(s))
                loads.append(level_load(s))
        row = (n, end, best(top), best(deep), best(descent), best(loads))
        rows.append(row)
        shutil.rmtree(tower, ignore_errors=True)

        def f(v, w=10, p=4):
            return ("%*.*f" % (w, p, v)) if v is not None else "%*s" % (w, "n/a")

        print("   %6d %6d %9.1f | %s %s %s | %s" %
              (n, n * 11, end, f(row[2]), f(row[3]), f(row[4]), f(row[5], 9, 1)), flush=True)
    if len(rows) > 1:
        first, last = rows[0], rows[-1]

        def r(i, w=10):
            if first[i] is None or last[i] is None or first[i] == 0:
                return "%*s" % (w, "n/a")
            return "%*s" % (w, "x%.2f" % (last[i] / first[i]))

        print("   %6s %6s %9s | %s %s %s | %s" %
              ("%d/%d" % (last[0], first[0]), "x%.1f" % (last[0] / first[0]), "", r(2), r(3), r(4), r(5, 9)))


if __name__ == "__main__":
    main()
