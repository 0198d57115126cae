#!/usr/bin/python3
"""Figures of the web build, in headless Chromium on this machine:

  1. transfer size: each file of build/web gzip-compressed (level 9, as a static
     host would serve it pre-compressed), and the total;
  2. load to first frame: from navigation start to the end of the game's
     first frame (the host's Module.gloopaStats.firstFrameMs; the probe's end
     of the first animation frame with a WebGL draw call as a cross-check), on
     a fresh profile with nothing cached, RUNS times;
  3. CPU time of a frame inside the page, while the autoplay plays LEVELS
     levels from Level1: the web host's performance.now() around each game
     frame (Module.gloopaStats), and as a cross-check performance.now() around
     every requestAnimationFrame callback from the first drawn frame on (the
     browser's main-loop glue included); median and 99th percentile per run
     and over all runs;
  4. peak wasm memory: the largest wasm heap seen over those runs;
  5. the desktop window's CPU frame in the same sitting, for comparison:
     build/release/bench/window_bench (under xvfb-run when there is no display).

The page is the phone one: 390x844 CSS px at device scale 3, touch on.

usage: /usr/bin/python3 bench/web/web_bench.py [--build build/web] [--runs 3] [--levels 2]
                                  [--cached-gl-queries] [--window-bench build/release/bench/window_bench]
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


# --cached-gl-queries: WebGL's getParameter answered, once the game has drawn
# its first frame, with the first answer the browser gave for that parameter.
# In Chromium getParameter waits for the GPU process to finish the work queued
# before it; with a software rasteriser (SwiftShader) that wait is most of the
# frame. This shows the page's own CPU time per frame without it (the
# answers may be stale, so the picture may be off; the work is the same).
CACHED_GL_QUERIES = r"""
(() => {
  const proto = WebGL2RenderingContext.prototype, real = proto.getParameter, answers = new Map();
  proto.getParameter = function (p) {
    const s = window.Module && Module.gloopaStats;
    if (!s || s.firstFrameMs < 0) return real.call(this, p);
    if (!answers.has(p)) answers.set(p, real.call(this, p));
    return answers.get(p);
  };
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


def one_run(origin, levels, timeout, cached_gl_queries):
    """(host figures or None, probe figures, closing line, page errors) of one fresh page."""
    with Chromium() as browser:
        page = browser.new_page(phone=True, init_script=PROBE + (CACHED_GL_QUERIES if cached_gl_queries else ""))
        page.navigate(f"{origin}/index.html?autoplay=1&scene=Level1&levels={levels}", timeout=120)
        end = wait_closing(page, timeout)
        page.evaluate("window.__bench.done = true")
        probe = page.evaluate("(() => { const b = window.__bench; return {firstDraw: b.firstDraw,"
                              " firstFrameEnd: b.firstFrameEnd, frames: b.frames, peakMemory: b.peakMemory}; })()")
        # The web host's own figures: performance.now() around each game frame,
        # the time its first frame ended, the largest wasm heap.
        host = page.evaluate("(() => { const s = window.Module && Module.gloopaStats; return s ? {frames: s.frameMs,"
                             " firstFrame: s.firstFrameMs, peakMemory: s.peakMemoryBytes} : null; })()")
        return host, probe, end, page.errors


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
    ap.add_argument("--levels", type=int, default=2, help="levels the autoplay plays per run, from Level1")
    ap.add_argument("--cached-gl-queries", action="store_true",
                    help="answer WebGL getParameter from a cache once the game runs (see CACHED_GL_QUERIES)")
    ap.add_argument("--window-bench", default=os.path.join(REPO, "build", "release", "bench", "window_bench"))
    args = ap.parse_args()
    build = os.path.abspath(args.build)

    print("== load:", open("/proc/loadavg").read().split()[:3])
    transfer_sizes(build)
    server = StaticServer(build)
    loads, every, peak = [], [], 0
    raf_loads, raf_every = [], []
    try:
        print(f"-- the page, {args.runs} runs of {args.levels} levels with autoplay, phone 390x844 @3"
              + (", GL queries cached" if args.cached_gl_queries else ""))
        for i in range(args.runs):
            host, probe, end, errors = one_run(server.origin, args.levels, 60 + 400 * args.levels,
                                               args.cached_gl_queries)
            raf = probe["frames"]
            raf_loads.append(probe["firstFrameEnd"])
            raf_every += raf
            peak = max(peak, probe["peakMemory"])
            line = f"   run {i + 1}: won {end['won']} lost {end['lost']}; "
            if host:
                frames = host["frames"]
                loads.append(host["firstFrame"])
                every += frames
                peak = max(peak, host["peakMemory"])
                line += (f"first frame {host['firstFrame']:.0f} ms; {len(frames)} frames, median "
                         f"{statistics.median(frames):.2f} ms, p99 {percentile(frames, 99):.2f} ms, "
                         f"max {max(frames):.1f} ms; ")
            line += (f"[rAF callbacks: first drawn {probe['firstFrameEnd']:.0f} ms, median "
                     f"{statistics.median(raf):.2f} ms, p99 {percentile(raf, 99):.2f} ms]; "
                     f"wasm memory {max(probe['peakMemory'], host['peakMemory'] if host else 0) / 2**20:.1f} MB")
            print(line + (f"; page errors: {errors[:2]}" if errors else ""), flush=True)
    finally:
        server.close()
    if not loads:  # a page without the host's figures: the probe's
        loads, every = raf_loads, raf_every
        print("   (the page has no Module.gloopaStats: figures from the animation frame callbacks)")
    print(f"   load to first frame: median {statistics.median(loads):.0f} ms, "
          f"best {min(loads):.0f}, worst {max(loads):.0f}   (goal <= 2000 ms)")
    print(f"   frame CPU over all {len(every)} frames: median {statistics.median(every):.2f} ms, "
          f"p99 {percentile(every, 99):.2f} ms   (goal < 8 ms, <= 3x desktop)")
    print(f"   the same from the animation frame callbacks around it: median {statistics.median(raf_every):.2f} ms, "
          f"p99 {percentile(raf_every, 99):.2f} ms, first drawn frame median {statistics.median(raf_loads):.0f} ms")
    print(f"   peak wasm memory: {peak / 2**20:.1f} MB   (goal <= 64 MB)")
    print()
    window_bench(args.window_bench)
    print("== load:", open("/proc/loadavg").read().split()[:3])


if __name__ == "__main__":
    main()
