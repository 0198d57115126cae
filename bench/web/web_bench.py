#!/usr/bin/python3
"""Figures of the web build, in headless Chromium on this machine:

  1. transfer size: each file of build/web gzip-compressed (level 9, as a static
     host would serve it pre-compressed), and the total;
  2. load to first frame: from navigation start to the end of the first
     animation frame in which the game drew (its first WebGL draw call), on a
     fresh profile with nothing cached, RUNS times;
  3. CPU time of a frame inside the page: performance.now() around every
     requestAnimationFrame callback (the game's main loop runs in one) from the
     first drawn frame to the closing line, while the autoplay plays LEVELS
     levels from Level1; median and 99th percentile per run and over all runs;
  4. peak wasm memory: the largest wasm memory buffer seen over those runs;
  5. the desktop window's CPU frame in the same sitting, for comparison:
     build/release/bench/window_bench (under xvfb-run when there is no display).

The page is the phone one: 390x844 CSS px at device scale 3, touch on.

usage: /usr/bin/python3 bench/web/web_bench.py [--build build/web] [--runs 3] [--levels 6]
                                               [--window-bench build/release/bench/window_bench]
This is a benchmark, not a test: it prints figures and fails only when a run
does not finish.
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
from cdp import Chromium, StaticServer  # noqa: E402
from gloopa_page import wait_closing  # noqa: E402

# Set before the page's own scripts run: times every animation frame callback,
# marks the first one that drew with WebGL, and keeps the largest wasm memory.
PROBE = r"""
(() => {
  const probe = window.__bench = { frames: [], firstDraw: -1, firstFrameEnd: -1, drew: false, peakMemory: 0 };
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced',
                      'drawRangeElements']) {
    const proto = window.WebGL2RenderingContext && WebGL2RenderingContext.prototype;
    if (!proto || !proto[name]) continue;
    const real = proto[name];
    proto[name] = function (...a) {
      if (probe.firstDraw < 0) probe.firstDraw = performance.now();
      probe.drew = true;
      return real.apply(this, a);
    };
  }
  const memory = () => {
    const m = window.wasmMemory || (window.Module && Module.wasmMemory);
    const bytes = m ? m.buffer.byteLength : (window.HEAP8 ? HEAP8.length : 0);
    if (bytes > probe.peakMemory) probe.peakMemory = bytes;
  };
  const realRaf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = cb => realRaf(ts => {
    probe.drew = false;
    const t0 = performance.now();
    try {
      cb(ts);
    } finally {
      const t1 = performance.now();
      if (probe.drew && probe.firstFrameEnd < 0) probe.firstFrameEnd = t1;
      if (probe.firstFrameEnd >= 0 && !probe.done) probe.frames.push(t1 - t0);
      memory();
    }
  });
})();
"""


def percentile(values, p):
    s = sorted(values)
    if not s:
        return float("nan")
    k = (len(s) - 1) * p / 100
    lo, hi = int(k), min(int(k) + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def transfer_sizes(build):
    print(f"-- transfer size, gzip -9 ({build})")
    total_raw = total_gz = 0
    for name in sorted(os.listdir(build)):
        path = os.path.join(build, name)
        if not os.path.isfile(path) or not (name == "index.html" or name.endswith((".js", ".wasm", ".data"))):
            continue
        with open(path, "rb") as f:
            raw = f.read()
        gz = len(gzip.compress(raw, 9))
        total_raw += len(raw)
        total_gz += gz
        print(f"   {name:<16} {len(raw) / 1e6:8.3f} MB raw  {gz / 1e6:8.3f} MB gzip")
    print(f"   {'total':<16} {total_raw / 1e6:8.3f} MB raw  {total_gz / 1e6:8.3f} MB gzip   (goal <= 6 MB)")
    print()


def one_run(origin, levels, timeout):
    with Chromium() as browser:
        page = browser.new_page(phone=True, init_script=PROBE)
        page.navigate(f"{origin}/index.html?autoplay=1&scene=Level1&levels={levels}", timeout=120)
        start = time.monotonic()
        first = None
        while first is None:
            # Polled while it plays; the wasm memory is also read here in case
            # no frame ran since it last grew.
            if time.monotonic() - start > timeout:
                raise TimeoutError(f"no first frame in {timeout}s")
            first = page.evaluate("window.__bench.firstFrameEnd >= 0 ? window.__bench.firstFrameEnd : null")
            time.sleep(0.2)
        end = wait_closing(page, timeout)
        page.evaluate("window.__bench.done = true")
        probe = page.evaluate("(() => { const b = window.__bench; return {firstDraw: b.firstDraw,"
                              " firstFrameEnd: b.firstFrameEnd, frames: b.frames, peakMemory: b.peakMemory}; })()")
        return probe, end, page.errors


def window_bench(exe):
    if not exe or not os.access(exe, os.X_OK):
        print(f"-- desktop window frame: {exe or 'window_bench'} not built (cmake --preset release)")
        return
    cmd = [exe, "--benchmark_min_time=1", "--benchmark_format=json"]
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + cmd
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    try:
        runs = json.loads(r.stdout)["benchmarks"]
    except (ValueError, KeyError):
        print(f"-- desktop window frame: window_bench printed no figures: {r.stderr[-400:]}")
        return
    print("-- desktop window, CPU time of our side of a frame (window_bench, 720x1280)")
    for b in runs:
        if "total_ms" in b:
            print(f"   {b['name']:<28} total {b['total_ms']:.3f} ms  (world {b['world_ms']:.3f}, "
                  f"draw list {b['drawlist_ms']:.3f}, GL {b['gl_ms']:.3f})")
        else:
            print(f"   {b['name']}: {b.get('error_message', 'no figures')}")
    print()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(REPO, "build", "web"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--levels", type=int, default=6, help="levels the autoplay plays per run, from Level1")
    ap.add_argument("--window-bench", default=os.path.join(REPO, "build", "release", "bench", "window_bench"))
    args = ap.parse_args()
    build = os.path.abspath(args.build)

    print("== load:", open("/proc/loadavg").read().split()[:3])
    transfer_sizes(build)
    server = StaticServer(build)
    loads, medians, p99s, every, peak = [], [], [], [], 0
    try:
        print(f"-- the page, {args.runs} runs of {args.levels} levels with autoplay, phone 390x844 @3")
        for i in range(args.runs):
            probe, end, errors = one_run(server.origin, args.levels, timeout=60 + 40 * args.levels)
            frames = probe["frames"]
            loads.append(probe["firstFrameEnd"])
            medians.append(statistics.median(frames))
            p99s.append(percentile(frames, 99))
            every += frames
            peak = max(peak, probe["peakMemory"])
            print(f"   run {i + 1}: first frame at {probe['firstFrameEnd']:.0f} ms (first draw call "
                  f"{probe['firstDraw']:.0f} ms); {len(frames)} frames, median {medians[-1]:.2f} ms, "
                  f"p99 {p99s[-1]:.2f} ms, max {max(frames):.1f} ms; wasm memory {probe['peakMemory'] / 2**20:.1f} MB; "
                  f"won {end['won']} lost {end['lost']}" + (f"; page errors: {errors[:2]}" if errors else ""),
                  flush=True)
    finally:
        server.close()
    print(f"   load to first frame: median {statistics.median(loads):.0f} ms, "
          f"best {min(loads):.0f}, worst {max(loads):.0f}   (goal <= 2000 ms)")
    print(f"   frame CPU over all {len(every)} frames: median {statistics.median(every):.2f} ms, "
          f"p99 {percentile(every, 99):.2f} ms   (goal < 8 ms, <= 3x desktop)")
    print(f"   peak wasm memory: {peak / 2**20:.1f} MB   (goal <= 64 MB)")
    print()
    window_bench(args.window_bench)
    print("== load:", open("/proc/loadavg").read().split()[:3])


if __name__ == "__main__":
    main()
