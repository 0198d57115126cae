#!/usr/bin/python3
"""The web build played in a real browser: headless Chromium emulating a phone
(390x844 CSS px, touch; device scale 3 for the touch test and the picture, 1
for the autoplay runs), driven through the DevTools protocol (see cdp.py for
why the protocol and not WebDriver).

  - a tap starts the level and a sideways touch drag steers the ball;
  - the autoplay wins two levels, and a reload goes on from the saved level;
  - a tab closed right after the first win's coins are credited keeps the win
    and the coins;
  - a screenshot of the page at play time shows the game;
  - with two fingers down, the first steers and the second neither steers nor blocks;
  - a browser that refuses IndexedDB gets one warning and a game that plays;
  - turned to landscape, the canvas refits and a tap lands on the re-laid switch;
  - a browser that refuses WebGL 2 to pages gets the page's message, not a
    blank canvas;
  - the sound starts on the first tap, and the SOUND and MUSIC switches
    change the stored settings and silence what the page plays.

usage: /usr/bin/python3 tests/web/browser_test.py [--build build/web] [--only NAME]... [--screenshot FILE]
Environment: GLOOPA_CHROMIUM names the browser (default: chromium on PATH).
Exits 0 when every test passed, 1 otherwise; each failure says what it saw.
"""

import argparse
import os
import signal
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import PHONE, PROBE_PATH, Chromium, StaticServer, touch  # noqa: E402
from gloopa_page import (is_event, picture_stats, saved_prefs, trace,  # noqa: E402
                         wait_closing)

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Game time is real time in the page, but a frame longer than 1/15 s counts
# as 1/15 s: where software WebGL draws a few frames a second, the game runs
# slower than real time. Two levels take 40 s of game time.
LOAD_TIMEOUT = 120
RUN_TIMEOUT = 420
WHOLE_RUN_TIMEOUT = 1800
# The runs that only play and save draw at one device pixel per CSS pixel:
# software WebGL fills a ninth of the pixels, so they run near real time on
# two cores. The touch test and the screenshot keep the phone's scale of 3.
PLAY_SCALE = 1


# Set before the page's scripts run: every buffer the page's audio script
# processor (SDL's Web Audio output) fills is looked at once it is filled;
# window.__audio keeps how many there were and the loudest sample since the
# last reset.
AUDIO_PROBE = r"""
(() => {
  const a = window.__audio = { buffers: 0, peak: 0, reset() { this.buffers = 0; this.peak = 0; } };
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    const slot = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
    let user = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get() { return user; },
      set(fn) {
        user = fn;
        slot.set.call(node, fn && (e => {
          fn(e);
          a.buffers++;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
            const d = e.outputBuffer.getChannelData(c);
            for (let i = 0; i < d.length; i++) { const v = Math.abs(d[i]); if (v > a.peak) a.peak = v; }
          }
        }));
      },
    });
    return node;
  };
})();
"""


class Failure(AssertionError):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def is_level_loaded(line):
    """The trace line of a level scene loading ("LevelN")."""
    from gloopa_page import parse_json
    j = parse_json(line)
    if not j or j.get("event") != "SceneManager.sceneLoaded" or not j.get("args"):
        return False
    name = str(j["args"][0])
    return name.startswith("Level") and name[5:6].isdigit()


def level_scene(page, start=0):
    i = page.wait_console(is_level_loaded, LOAD_TIMEOUT, "level scene loading (SceneManager.sceneLoaded Level*)",
                          start)
    return trace(page.console, i, i + 1)[0]["args"][0]


def start_screen_up(page, start=0):
    """Waits for a level scene and its first stage, and a moment for the start screen to show: the scene."""
    scene = level_scene(page, start)
    page.wait_console(lambda l: is_event(l, "Stage.OnStageStarted"), LOAD_TIMEOUT,
                      "first stage starting (Stage.OnStageStarted)", start)
    time.sleep(0.5)
    return scene


def no_page_errors(page):
    check(not page.errors, "uncaught errors in the page:\n    " + "\n    ".join(page.errors[:5]))


class Context:
    def __init__(self, origin, screenshot):
        self.origin = origin
        self.screenshot = screenshot

    def url(self, query=""):
        return f"{self.origin}/index.html" + (f"?{query}" if query else "")


TESTS = []


def test(fn):
    TESTS.append(fn)
    return fn


@test
def touch_drag_steers(ctx):
    """A tap starts the level; a sideways drag of one finger steers the ball."""
    with Chromium() as browser:
        page = browser.new_page(ctx.url("trace=1"), phone=True)
        start_screen_up(page)
        # The canvas is drawn at the phone's pixel ratio.
        size = page.evaluate("(() => { const c = document.querySelector('canvas');"
                             " return c && [c.width, c.height, c.clientWidth, c.clientHeight,"
                             " devicePixelRatio]; })()")
        check(size, "no canvas in the page")
        w, h, cw, ch, dpr = size
        check(dpr == PHONE["deviceScaleFactor"], f"devicePixelRatio {dpr}, emulated {PHONE['deviceScaleFactor']}")
        check(abs(w - cw * dpr) <= 2 and abs(h - ch * dpr) <= 2,
              f"canvas backing store {w}x{h} for {cw}x{ch} CSS px at ratio {dpr}: not sharp")

        n = len(page.console)
        x, y = PHONE["width"] / 2, PHONE["height"] * 0.6
        touch(page, "touchStart", [(x, y, 1)])
        time.sleep(0.1)
        touch(page, "touchEnd", [])
        i = page.wait_console(lambda l: is_event(l, "CanvasManager.OnStartScreenClosed"), 20,
                              "start screen closing on the tap (CanvasManager.OnStartScreenClosed)", n)
        # The ball steers from its first bounce on.
        page.wait_console(lambda l: is_event(l, "BallMovement.OnBallFirstBounce"), 30,
                          "the ball's first bounce (BallMovement.OnBallFirstBounce)", i)
        n = len(page.console)
        x0 = PHONE["width"] * 0.3
        touch(page, "touchStart", [(x0, y, 7)])
        for k in range(1, 16):
            time.sleep(1 / 30)
            touch(page, "touchMove", [(x0 + 10 * k, y, 7)])
        time.sleep(0.1)
        # The ball in play, mid-drag: the picture for the docs.
        if ctx.screenshot:
            page.screenshot(ctx.screenshot)
        with tempfile.TemporaryDirectory() as d:
            small = os.path.join(d, "small.png")
            page.screenshot(small, scale=0.5)
            colours, commonest, (pw, ph) = picture_stats(small)
        touch(page, "touchEnd", [])
        time.sleep(0.3)
        moves = [e["args"][0] for e in trace(page.console, n) if e["event"] == "BallMovement.OnBallMove"]
        check(moves, "no BallMovement.OnBallMove in the trace during the drag")
        biggest = max(abs(float(v)) for v in moves)
        check(biggest > 1, f"largest |OnBallMove| during the drag is {biggest:.3f}, not above 1 "
                           f"({len(moves)} events: {moves[:12]})")
        # A blank page or a loading bar is one or two flat colours.
        check(colours >= 40 and commonest <= 0.7,
              f"the page at play time ({pw}x{ph}) looks blank: {colours} colours, "
              f"the commonest covers {commonest:.0%}")
        no_page_errors(page)
        return (f"|OnBallMove| up to {biggest:.2f} over {len(moves)} events; canvas {w}x{h}; "
                f"picture {colours} colours, commonest {commonest:.0%}")


@test
def autoplay_wins_two_levels_and_reload_resumes(ctx):
    """?autoplay=1&levels=2 wins two levels; a reload goes on from the saved level."""
    with Chromium() as browser:
        page = browser.new_page(ctx.url("autoplay=1&levels=2&trace=1"), phone=True, scale=PLAY_SCALE)
        first = wait_closing(page, RUN_TIMEOUT)
        check(first["won"] == 2 and first["lost"] == 0, f"closing line {first}: not two levels won")
        check(first.get("errors", 0) == 0, f"closing line {first}: errors")
        prefs = saved_prefs(page)
        check(prefs is not None, "no prefs.db in the page's IndexedDB after two wins")
        check(prefs.get("CurrentLevel") == first["level"] and prefs.get("Currency") == first["coins"],
              f"saved CurrentLevel={prefs.get('CurrentLevel')} Currency={prefs.get('Currency')}, "
              f"the run ended at level {first['level']} with {first['coins']} coins")
        no_page_errors(page)

        n = len(page.console)
        page.navigate(ctx.url("autoplay=1&levels=1&trace=1"))
        second = wait_closing(page, RUN_TIMEOUT, n)
        check(second["won"] == 1, f"closing line after the reload {second}: the level was not won")
        check(second["level"] == first["level"] + 1,
              f"after the reload the run ended at level {second['level']}, "
              f"the saved level was {first['level']}: it did not go on from the save")
        check(second["coins"] - second["collected"] == first["coins"],
              f"after the reload the run started with {second['coins'] - second['collected']} coins, "
              f"{first['coins']} were saved")
        no_page_errors(page)
        return f"levels {first['level']} -> {second['level']}, coins {first['coins']} -> {second['coins']}"


@test
def closed_tab_keeps_first_credit(ctx):
    """The tab closed the moment the first win's coins are credited keeps the win and the coins."""
    with Chromium() as browser:
        page = browser.new_page(ctx.url("autoplay=1&levels=2&trace=1"), phone=True, scale=PLAY_SCALE)
        played = level_scene(page)
        won = page.wait_console(lambda l: is_event(l, "GameplayManager.OnLevelEnded"), RUN_TIMEOUT,
                                "first win (GameplayManager.OnLevelEnded)")
        at = page.wait_console(lambda l: is_event(l, "CurrencyManager.OnCurrencyUpdate"), 30,
                               "coins credited after the win (CurrencyManager.OnCurrencyUpdate)", won)
        browser.close_page(page)
        closed_after = len(page.console) - at - 1
        before, credited = trace(page.console, at, at + 1)[0]["args"][:2]
        check(credited > before, f"the credit after the win goes from {before} to {credited} coins")

        probe = browser.new_page(ctx.origin + PROBE_PATH)
        prefs = saved_prefs(probe)
        check(prefs is not None, "no prefs.db in IndexedDB after the tab closed")
        check(prefs.get("Currency") == credited,
              f"the tab closed {closed_after} console lines after the credit of {credited} coins; "
              f"the saves in IndexedDB hold {prefs}")

        again = browser.new_page(ctx.url("autoplay=1&levels=1&trace=1"), phone=True, scale=PLAY_SCALE)
        next_level = level_scene(again)
        check(next_level != played, f"the reopened game plays {next_level} again: the win was lost")
        end = wait_closing(again, RUN_TIMEOUT)
        check(end["coins"] - end["collected"] == credited,
              f"the reopened game started with {end['coins'] - end['collected']} coins, {credited} were credited")
        check(end["level"] == prefs.get("CurrentLevel") + 1,
              f"the reopened game ended at level {end['level']}, the saved level was {prefs.get('CurrentLevel')}")
        no_page_errors(again)
        return (f"closed {closed_after} console lines after the credit of {credited} coins; "
                f"reopened on {next_level} (first run played {played}), saved level {prefs.get('CurrentLevel')}")


@test
def no_webgl_shows_the_message(ctx):
    """A browser with WebGL turned off for pages shows the page's message instead of the game."""
    with Chromium(extra_args=["--disable-webgl"]) as browser:
        page = browser.new_page(ctx.url(), phone=True, scale=PLAY_SCALE)
        shown = "(() => { const e = document.getElementById('error'); return e && !e.hidden &&" \
                " document.getElementById('message').textContent; })()"
        deadline = time.monotonic() + LOAD_TIMEOUT
        text = page.evaluate(shown)
        while not text and time.monotonic() < deadline:
            time.sleep(0.2)
            text = page.evaluate(shown)
        check(text and "WebGL 2" in text, f"the error panel shows {text!r}, not the WebGL 2 message")
        check(page.evaluate("document.getElementById('loader').hidden"), "the loading bar is still up")
        no_page_errors(page)
        return text[:60] + "…"


def tap(page, x, y, finger=1):
    touch(page, "touchStart", [(x, y, finger)])
    time.sleep(0.08)
    touch(page, "touchEnd", [])


def canvas_point(page, fx, fy_from_bottom):
    """CSS px of a point of the canvas given as fractions of its width and of its height from the bottom
    (the UI's anchors)."""
    r = page.evaluate("(() => { const r = document.querySelector('canvas').getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height]; })()")
    left, top, w, h = r
    return left + fx * w, top + (1 - fy_from_bottom) * h


def wait_saved(page, key, value, timeout=15):
    """Polls the saves in IndexedDB until prefs `key` holds `value`; the prefs last read."""
    deadline = time.monotonic() + timeout
    while True:
        prefs = saved_prefs(page) or {}
        if prefs.get(key) == value or time.monotonic() > deadline:
            return prefs
        time.sleep(0.25)


def audio_heard(page, seconds):
    """(buffers filled, loudest sample) over the next `seconds` of the page's sound."""
    page.evaluate("window.__audio.reset()")
    time.sleep(seconds)
    return page.evaluate("[window.__audio.buffers, window.__audio.peak]")


def play_and_listen(page, seconds=2.0):
    """Taps to play, waits for the first bounce, listens: (buffers, loudest sample, bounces meanwhile)."""
    n = len(page.console)
    tap(page, *canvas_point(page, 0.5, 0.4))
    n = page.wait_console(lambda l: is_event(l, "BallMovement.OnBallFirstBounce"), 30,
                          "the ball's first bounce (BallMovement.OnBallFirstBounce)", n)
    buffers, peak = audio_heard(page, seconds)
    bounces = sum(1 for e in trace(page.console, n) if e["event"] == "BallMovement.OnBallBounce")
    return buffers, peak, bounces


# The start screen's switches, where its layout puts them (anchors from the bottom left).
SOUND_SWITCH = (0.27, 0.2)
MUSIC_SWITCH = (0.73, 0.2)


@test
def first_tap_starts_sound_and_switches_mute(ctx):
    """Sound starts on the first tap; SOUND and MUSIC switch what is stored and what is heard."""
    with Chromium(audio_needs_gesture=True) as browser:
        page = browser.new_page(phone=True, scale=PLAY_SCALE, init_script=AUDIO_PROBE)
        page.navigate(ctx.url("trace=1"))
        start_screen_up(page)
        state = "(() => { const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none'; })()"
        before = page.evaluate(state)
        check(before == "suspended", f"the audio context is '{before}' before any tap, not 'suspended'")

        # The first tap, on the SOUND switch: the sound starts, and the effects are muted.
        tap(page, *canvas_point(page, *SOUND_SWITCH))
        deadline = time.monotonic() + 5
        while page.evaluate(state) != "running" and time.monotonic() < deadline:
            time.sleep(0.1)
        after = page.evaluate(state)
        check(after == "running", f"the audio context is '{after}' 5 s after the first tap")
        prefs = wait_saved(page, "SoundMuted", 1)
        check(prefs.get("SoundMuted") == 1, f"after a tap on SOUND the saves hold SoundMuted={prefs.get('SoundMuted')}")
        # The music goes on: the switch mutes the effects only, as on the desktop.
        buffers, music_peak = audio_heard(page, 1.5)
        check(buffers > 0, "the page's audio output filled no buffer in 1.5 s after the first tap")
        check(music_peak > 0.01, f"the music is not heard with the effects muted (loudest sample {music_peak:.4f})")

        tap(page, *canvas_point(page, *MUSIC_SWITCH))
        prefs = wait_saved(page, "Music", 0)
        check(prefs.get("Music") == 0, f"after a tap on MUSIC the saves hold Music={prefs.get('Music')}")
        time.sleep(0.3)  # the music's fade
        # Both off: silence, while the ball bounces.
        buffers, muted_peak, muted_bounces = play_and_listen(page)
        check(muted_bounces > 0 and buffers > 0,
              f"{muted_bounces} bounces and {buffers} audio buffers in 2 s of play")
        check(muted_peak == 0, f"with SOUND and MUSIC off the output is not silent (loudest sample {muted_peak:.4f})")
        no_page_errors(page)

        # The switches are kept: after a reload SOUND turns the effects back on, and the bounces are heard.
        n = len(page.console)
        page.navigate(ctx.url("trace=1"))
        start_screen_up(page, n)
        tap(page, *canvas_point(page, *SOUND_SWITCH))
        prefs = wait_saved(page, "SoundMuted", 0)
        check(prefs.get("SoundMuted") == 0 and prefs.get("Music") == 0,
              f"after the reload and a tap on SOUND the saves hold {prefs}, not SoundMuted=0 Music=0")
        _, effects_peak, bounces = play_and_listen(page)
        check(bounces > 0 and effects_peak > 0.01,
              f"with SOUND on and MUSIC off, {bounces} bounces peak at {effects_peak:.4f}: the effects are not heard")
        no_page_errors(page)
        return (f"audio {before} -> {after} on the first tap; music alone peaks at {music_peak:.3f}; "
                f"both off: {buffers} buffers of silence over {muted_bounces} bounces; effects alone peak at "
                f"{effects_peak:.3f} over {bounces} bounces")


@test
def rotation_refits_the_canvas_and_the_ui(ctx):
    """Turned to landscape, the canvas refits at the device pixel ratio, and a tap lands on the switch
    where the re-laid start screen now puts it."""
    with Chromium() as browser:
        page = browser.new_page(ctx.url("trace=1"), phone=True)
        start_screen_up(page)
        sizes = ("(() => { const c = document.querySelector('canvas');"
                 " return [c.width, c.height, c.clientWidth, c.clientHeight, devicePixelRatio,"
                 " scrollX, scrollY]; })()")
        portrait = page.evaluate(sizes)
        wide = {**PHONE, "width": PHONE["height"], "height": PHONE["width"]}
        page.call("Emulation.setDeviceMetricsOverride",
                  {**wide, "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        fit_w = min(wide["width"], wide["height"] * 9 // 16)  # the page's rule: the largest 9:16 it holds
        want = (fit_w, min(wide["height"], round(fit_w * 16 / 9)))
        deadline = time.monotonic() + 10
        turned = page.evaluate(sizes)
        while time.monotonic() < deadline and (tuple(turned[2:4]) != want or
                                               abs(turned[1] - want[1] * turned[4]) > 2):
            time.sleep(0.2)
            turned = page.evaluate(sizes)
        w, h, cw, ch, dpr, sx, sy = turned
        check((cw, ch) == want, f"turned to {wide['width']}x{wide['height']}, the canvas is {cw}x{ch} CSS px, "
                                f"not the 9:16 {want[0]}x{want[1]} (portrait it was {portrait[2]}x{portrait[3]})")
        check(abs(w - cw * dpr) <= 2 and abs(h - ch * dpr) <= 2,
              f"after the turn the canvas backing store is {w}x{h} for {cw}x{ch} CSS px at ratio {dpr}")
        time.sleep(0.5)  # a frame or two at the new size
        n = len(page.console)
        tap(page, *canvas_point(page, *SOUND_SWITCH))
        prefs = wait_saved(page, "SoundMuted", 1)
        check(prefs.get("SoundMuted") == 1,
              f"a tap on SOUND where the turned screen shows it left SoundMuted={prefs.get('SoundMuted')}")
        closed = [e for e in trace(page.console, n) if e["event"] == "CanvasManager.OnStartScreenClosed"]
        check(not closed, "the tap on SOUND after the turn closed the start screen: it missed the switch")
        sx, sy = page.evaluate("[scrollX, scrollY]")
        check((sx, sy) == (0, 0), f"the page scrolled to {sx},{sy}")
        no_page_errors(page)
        return f"canvas {portrait[2]}x{portrait[3]} -> {cw}x{ch} CSS px, backing store {w}x{h}; SOUND tapped"


def drag_moves(page, fingers, moving, dx=10, steps=15):
    """Puts `fingers` [(x, y, id)] down one after another, drags finger `moving` sideways by dx a step
    while the others rest, lifts them all: the |OnBallMove| values traced meanwhile."""
    n = len(page.console)
    down = []
    for f in fingers:
        down.append(f)
        touch(page, "touchStart", list(down))
        time.sleep(0.05)
    for k in range(1, steps + 1):
        time.sleep(1 / 30)
        touch(page, "touchMove", [(x + dx * k, y, i) if i == moving else (x, y, i) for x, y, i in down])
    time.sleep(0.1)
    touch(page, "touchEnd", [])
    time.sleep(0.3)
    return [abs(float(e["args"][0])) for e in trace(page.console, n) if e["event"] == "BallMovement.OnBallMove"]


@test
def two_fingers_steer_by_the_first(ctx):
    """With two fingers down the one that pressed first steers; the other neither steers nor blocks it."""
    with Chromium() as browser:
        page = browser.new_page(ctx.url("trace=1"), phone=True, scale=PLAY_SCALE)
        start_screen_up(page)
        n = len(page.console)
        tap(page, *canvas_point(page, 0.5, 0.4))
        page.wait_console(lambda l: is_event(l, "BallMovement.OnBallFirstBounce"), 30,
                          "the ball's first bounce (BallMovement.OnBallFirstBounce)", n)
        y = PHONE["height"] * 0.6
        first, second = (PHONE["width"] * 0.3, y, 3), (PHONE["width"] * 0.7, y + 80, 4)
        steered = drag_moves(page, [first, second], moving=3)
        check(steered and max(steered) > 1,
              f"the first finger's drag with a second finger resting gave |OnBallMove| up to "
              f"{max(steered, default=0):.3f} over {len(steered)} events")
        resting = drag_moves(page, [first, second], moving=4)
        check(not resting or max(resting) < 0.5,
              f"the second finger's drag steered while the first rested: |OnBallMove| up to {max(resting):.3f}")
        no_page_errors(page)
        return (f"first finger steers (|OnBallMove| up to {max(steered):.2f}), the second does not "
                f"(up to {max(resting, default=0):.2f})")


# IndexedDB as a private window may give it: every open fails.
REFUSED_STORE = r"""
(() => {
  IDBFactory.prototype.open = function () {
    const req = {result: undefined, error: new DOMException('A mutation operation was attempted on a '
                 + 'database that did not allow mutations.', 'InvalidStateError')};
    setTimeout(() => { if (req.onerror) req.onerror({target: req, preventDefault() {}}); }, 0);
    return req;
  };
})();
"""


@test
def refused_store_plays_from_memory(ctx):
    """A browser that refuses IndexedDB (private mode) gets one warning and a game that plays."""
    with Chromium() as browser:
        page = browser.new_page(phone=True, scale=PLAY_SCALE, init_script=REFUSED_STORE)
        page.navigate(ctx.url("trace=1"))
        start_screen_up(page)
        n = len(page.console)
        tap(page, *canvas_point(page, *SOUND_SWITCH))  # a store commit, in memory
        tap(page, *canvas_point(page, 0.5, 0.4))
        page.wait_console(lambda l: is_event(l, "BallMovement.OnBallFirstBounce"), 30,
                          "the ball's first bounce after the tap (BallMovement.OnBallFirstBounce)", n)
        warnings = [l for l in page.console if "keeps no saves" in l]
        check(len(warnings) == 1, f"{len(warnings)} warnings that the saves are not kept: {warnings[:3]}")
        check("[object" not in warnings[0], f"the warning does not say why in words: {warnings[0]}")
        shown = page.evaluate("(() => { const e = document.getElementById('error');"
                              " return !!(e && !e.hidden); })()")
        check(not shown, "the page shows its error panel over the game")
        no_page_errors(page)
        return warnings[0][:90]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(REPO, "build", "web"), help="the web build folder")
    ap.add_argument("--only", action="append", help="run only this test (repeatable)")
    ap.add_argument("--screenshot", help="save the phone-sized page at play time to this PNG")
    args = ap.parse_args()
    chosen = [t for t in TESTS if not args.only or t.__name__ in args.only]
    if args.only and len(chosen) != len(args.only):
        sys.exit(f"unknown test in {args.only}; tests: {[t.__name__ for t in TESTS]}")

    def out_of_time(*_):
        raise TimeoutError(f"the browser tests ran past {WHOLE_RUN_TIMEOUT}s")
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(WHOLE_RUN_TIMEOUT)

    server = StaticServer(os.path.abspath(args.build))
    ctx = Context(server.origin, args.screenshot)
    failed = 0
    try:
        for t in chosen:
            start = time.monotonic()
            print(f"[ RUN  ] {t.__name__}", flush=True)
            try:
                note = t(ctx)
                print(f"[  OK  ] {t.__name__} ({time.monotonic() - start:.1f}s): {note}", flush=True)
            except (Failure, TimeoutError, Exception) as e:
                failed += 1
                detail = str(e) if isinstance(e, (Failure, TimeoutError)) else traceback.format_exc()
                print(f"[ FAIL ] {t.__name__} ({time.monotonic() - start:.1f}s): {detail}", flush=True)
    finally:
        server.close()
        signal.alarm(0)
    print(f"{len(chosen) - failed} of {len(chosen)} browser tests passed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
