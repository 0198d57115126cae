#!/usr/bin/env python3
"""Measures how loud each sound of the game is, from what a headless bot run
actually plays (SDL's disk audio driver writes the mix, 48 kHz mono s16).

Effects are measured in runs with the music switched off, where a sound that
starts alone (no other effect started in the 150 ms before it; measured up to
the next one or for 0.5 s) gives its peak and its loudest 50 ms RMS. Whole
levels are then played with the music on, to compare the win jingle with the
loudest moment before it. The music is measured in a run with the effects muted.

    scripts/sound_levels.py [--binary build/debug/app/gloopa] [--levels Level18,Level13,Level21]
"""
import argparse
import json
import math
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

RATE = 48000
WINDOW = 0.5  # seconds an effect is measured over, at most


def db(x):
    return 20 * math.log10(x / 32768.0) if x > 0 else -math.inf


def run(binary, scene, prefs, workdir, levels=1):
    data = os.path.join(workdir, "data")
    os.makedirs(data, exist_ok=True)
    store = sqlite3.connect(os.path.join(data, "prefs.db"))
    store.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                  " ival INTEGER, fval REAL, sval TEXT)")
    for k, v in prefs.items():
        store.execute("INSERT OR REPLACE INTO prefs VALUES (?, 0, ?, NULL, NULL)", (k, v))
    store.commit()
    store.close()
    raw, trace = os.path.join(workdir, "out.raw"), os.path.join(workdir, "trace.jsonl")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="0", SDL_DISKAUDIOFILE=raw)
    subprocess.run([binary, "--headless", "--autoplay", "--sound", "--scene", scene, "--levels", str(levels),
                    "--data-dir", data, "--trace", trace], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(raw, "rb") as f:
        b = f.read()
    samples = struct.unpack("<%dh" % (len(b) // 2), b[: len(b) // 2 * 2])
    played = []
    with open(trace) as f:
        for line in f:
            j = json.loads(line)
            if j["event"] == "SoundEffects.OnSoundPlayed":
                played.append((j["t"], j["args"][0]))
    return samples, played


def loudest_rms(samples, a, b, span=int(0.05 * RATE)):
    best = 0.0
    for s in range(a, max(a + 1, b - span), span // 4):
        seg = samples[s: s + span]
        if seg:
            best = max(best, math.sqrt(sum(x * x for x in seg) / len(seg)))
    return best


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/debug/app/gloopa")
    ap.add_argument("--levels", default="Level18,Level13,Level21,Level16,Level17")
    args = ap.parse_args()
    effects = {}
    with tempfile.TemporaryDirectory() as tmp:
        for scene in args.levels.split(","):
            samples, played = run(args.binary, scene, {"Music": 0}, os.path.join(tmp, scene))
            starts = [t for t, _ in played]
            for i, (t, name) in enumerate(played):
                end = min([s for s in starts if s > t + 1e-6] + [t + WINDOW])
                if any(abs(s - t) < 1e-6 for j, s in enumerate(starts) if j != i):
                    continue  # started together with another sound
                if i > 0 and t - starts[i - 1] < 0.15:
                    continue  # another sound still rings loud
                a, b = int(t * RATE) - 800, int(end * RATE)
                seg = samples[max(0, a):b]
                if not seg:
                    continue
                peak = max(abs(x) for x in seg)
                e = effects.setdefault(name, [0, 0.0, 0.0])
                e[0] += 1
                e[1] = max(e[1], peak)
                e[2] = max(e[2], loudest_rms(samples, max(0, a), b))
        # Whole levels as heard (music on): the loudest 50 ms inside the win
        # jingle against the loudest anywhere before it in the level.
        moments = []
        for scene in args.levels.split(","):
            samples, played = run(args.binary, scene, {"Music": 1}, os.path.join(tmp, "whole_" + scene))
            wins = [t for t, n in played if n == "win"]
            if not wins:
                continue
            w0, w1 = int(wins[0] * RATE), int((wins[0] + 1.2) * RATE)
            span = int(0.05 * RATE)
            inside = outside = 0.0
            for a in range(0, len(samples) - span, span // 2):
                seg = samples[a:a + span]
                r = math.sqrt(sum(x * x for x in seg) / span)
                if w0 <= a < w1:
                    inside = max(inside, r)
                elif a < w0:
                    outside = max(outside, r)
            moments.append((scene, inside, outside))
        scene = args.levels.split(",")[0]
        samples, _ = run(args.binary, scene, {"Music": 1, "SoundMuted": 1}, os.path.join(tmp, "music"))
        body = samples[RATE:]  # past the fade-in
        music = (max(abs(x) for x in body), math.sqrt(sum(x * x for x in body) / len(body)),
                 loudest_rms(body, 0, len(body)))
    print("| sound | times measured | peak dBFS | loudest 50 ms RMS dBFS |")
    print("|---|---|---|---|")
    for name, (n, peak, rms) in sorted(effects.items(), key=lambda kv: -kv[1][1]):
        print("| %s | %d | %.1f | %.1f |" % (name, n, db(peak), db(rms)))
    print("| music (%s, whole run) | - | %.1f | %.1f (RMS over the run %.1f) |" %
          (scene, db(music[0]), db(music[2]), db(music[1])))
    print()
    print("| level (music on) | loudest 50 ms of the win jingle, dBFS | loudest 50 ms before it, dBFS |")
    print("|---|---|---|")
    for scene, inside, outside in moments:
        print("| %s | %.1f | %.1f |" % (scene, db(inside), db(outside)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
