#!/usr/bin/env python3
"""Writes an assets folder holding a generated tower level for the frame-cost
benchmarks: a copy of ASSETS with every level scene replaced by a generated tower: a level of N stages of
11 tiles each (a ring of 12 with one hole), two spikes and a coin per stage,
and the end stage below them. The scene is the first shipped level with its
level template swapped for the generated one, so the ball, pivot, cameras
and interface are the game's own.

usage: make_tower.py ASSETS N OUT
"""
import json
import re
import shutil
import sys
from pathlib import Path


def stage(i):
    hole = (i * 5) % 12  # the hole walks round the ring from stage to stage
    angle = hole * 30.0  # tile k sits at 30k degrees
    return {
        "template": "stage/stage",
        "name": "Stage%d" % (i + 1),
        "position": [0, -8 * i, 0],
        "overrides": {".:Stage": {"autoplayHoleAngle": angle}},
        "children": [
            {"ring": {"template": "stage/tile", "count": 12, "radius": 0, "startAngle": 0,
                      "skip": [hole], "y": 0, "namePrefix": "Tile"}},
            {"template": "stage/spike", "name": "SpikesA", "rotation": [0, (angle + 120) % 360, 0]},
            {"template": "stage/spike", "name": "SpikesB", "rotation": [0, (angle + 240) % 360, 0]},
            {"template": "stage/coin", "name": "Coin", "rotation": [0, angle, 0]},
        ],
    }


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, n, out = Path(sys.argv[1]), int(sys.argv[2]), Path(sys.argv[3])
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(src, out)
    level = json.loads((src / "templates/levels/level1.json").read_text())
    kept = [c for c in level["children"] if c.get("template") != "stage/stage"]
    height = 8.0 * n + 10.0
    for c in kept:
        if c.get("name") == "Column":
            c["position"] = [0, 5.0 - height / 2.0, 0]
            c["scale"] = [c["scale"][0], height, c["scale"][2]]
        if c.get("name") == "EndStage":
            c["position"] = [0, -8.0 * n, 0]
    level["children"] = [stage(i) for i in range(n)] + kept
    (out / "templates/levels/tower.json").write_text(json.dumps(level, indent=1))
    # Level1 places whichever level template it names; the tower takes its place.
    scene, placed = re.subn(r'"levels/[A-Za-z0-9_]+"', '"levels/tower"',
                            (src / "scenes/Level1.json").read_text(), count=1)
    if placed != 1:
        sys.exit("make_tower: scenes/Level1.json places no level template")
    # Every level scene is the tower, so the game's own flow (splash, boot,
    # the saved level) always ends up in it.
    for f in (out / "scenes").glob("Level*.json"):
        f.write_text(scene)


if __name__ == "__main__":
    main()
