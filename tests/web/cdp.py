"""Headless Chromium driven over the DevTools protocol, and a static server for
the web build.

Why the protocol straight from Python and not Selenium with chromedriver:
everything the browser tests need is a DevTools call anyway (phone emulation
through Emulation.*, real touch through Input.dispatchTouchEvent, the console
through Runtime.consoleAPICalled, screenshots through Page.captureScreenshot,
closing a tab through Target.closeTarget), WebDriver would only wrap them; and
there is no driver whose version must match the browser's. The one dependency
is Debian's python3-websocket: run with /usr/bin/python3.

Every wait here is bounded; a wait that runs out raises TimeoutError with what
it was waiting for.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import signal
import socketserver
import subprocess
import tempfile
import threading
import time

try:
    import websocket  # Debian: python3-websocket
except ImportError as e:  # pragma: no cover - says what to install
    raise SystemExit("tests/web: the 'websocket' module is missing: apt-get install python3-websocket "
                     "and run with /usr/bin/python3") from e


class CdpError(RuntimeError):
    pass


def find_chromium():
    """The browser binary: $GLOOPA_CHROMIUM, else the first of the usual names on PATH."""
    env = os.environ.get("GLOOPA_CHROMIUM")
    if env:
        path = shutil.which(env) or env
        if not os.access(path, os.X_OK):
            raise SystemExit(f"GLOOPA_CHROMIUM='{env}' is not an executable")
        return path
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("no chromium on PATH (apt-get install chromium, or set GLOOPA_CHROMIUM)")


# ---------------------------------------------------------------------------
# Static server


PROBE_PATH = "/__probe.html"


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html",
    }

    def log_message(self, *args):
        pass

    def do_GET(self):
        # An empty page on the game's origin: it reads the saves without running the game.
        if self.path.split("?")[0] == PROBE_PATH:
            body = b"<!doctype html><title>probe</title>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        # Every load fetches the build as it is on disk now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class StaticServer:
    """Serves a folder on a free localhost port until closed."""

    def __init__(self, root):
        if not os.path.isfile(os.path.join(root, "index.html")):
            raise SystemExit(f"{root}/index.html is missing: build the web version first (bash scripts/web.sh)")
        handler = functools.partial(_QuietHandler, directory=root)
        self.httpd = _Server(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# ---------------------------------------------------------------------------
# The protocol connection


class Connection:
    """One websocket to the browser; pages are reached through flat sessions."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.ws.settimeout(None)  # the reader blocks; calls time out on their own
        self.next_id = 0
        self.lock = threading.Lock()
        self.cond = threading.Condition()
        self.results = {}
        self.listeners = []  # callables (method, params, sessionId)
        self.closed = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        try:
            while True:
                raw = self.ws.recv()
                if not raw:
                    break
                msg = json.loads(raw)
                if "id" in msg:
                    with self.cond:
                        self.results[msg["id"]] = msg
                        self.cond.notify_all()
                else:
                    for fn in list(self.listeners):
                        fn(msg.get("method"), msg.get("params", {}), msg.get("sessionId"))
        except Exception as e:  # the socket closed or broke
            with self.cond:
                self.closed = e or EOFError("closed")
                self.cond.notify_all()

    def call(self, method, params=None, session=None, timeout=30):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        self.ws.send(json.dumps(msg))
        deadline = time.monotonic() + timeout
        with self.cond:
            while mid not in self.results:
                if self.closed is not None:
                    raise CdpError(f"{method}: connection to the browser closed ({self.closed!r})")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"{method}: no answer from the browser in {timeout}s")
                self.cond.wait(left)
            res = self.results.pop(mid)
        if "error" in res:
            raise CdpError(f"{method}: {res['error'].get('message')} {res['error'].get('data', '')}".strip())
        return res.get("result", {})

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


# ---------------------------------------------------------------------------
# A page (a tab) and what it printed


class Page:
    def __init__(self, conn, target_id, session):
        self.conn = conn
        self.target_id = target_id
        self.session = session
        self.cond = threading.Condition()
        self.console = []  # text of every console call, in order
        self.errors = []  # uncaught exceptions
        self.events = []  # (method, params) of Page.* events
        self.gone = False
        conn.listeners.append(self._on_event)

    def _on_event(self, method, params, session):
        if method == "Target.detachedFromTarget" and params.get("sessionId") == self.session:
            with self.cond:
                self.gone = True
                self.cond.notify_all()
            return
        if session != self.session:
            return
        with self.cond:
            if method == "Runtime.consoleAPICalled":
                parts = []
                for a in params.get("args", []):
                    parts.append(str(a["value"]) if "value" in a else a.get("description", a.get("type", "")))
                self.console.append(" ".join(parts))
            elif method == "Runtime.exceptionThrown":
                d = params.get("exceptionDetails", {})
                self.errors.append(d.get("exception", {}).get("description") or d.get("text", "exception"))
            elif method.startswith("Page."):
                self.events.append((method, params))
            else:
                return
            self.cond.notify_all()

    def call(self, method, params=None, timeout=30):
        return self.conn.call(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=30, await_promise=False):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": await_promise}, timeout)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise CdpError(f"page script failed: {d.get('exception', {}).get('description') or d.get('text')}"
                           f" in: {expression[:120]}")
        return r.get("result", {}).get("value")

    def navigate(self, url, timeout=60):
        with self.cond:
            start = len(self.events)
        r = self.call("Page.navigate", {"url": url})
        if r.get("errorText"):
            raise CdpError(f"loading {url}: {r['errorText']}")
        self.wait(lambda: any(m == "Page.loadEventFired" for m, _ in self.events[start:]), timeout,
                  f"the load event of {url}")

    def wait(self, predicate, timeout, what):
        """Waits until predicate() holds (called under the page lock); raises on timeout."""
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                v = predicate()
                if v:
                    return v
                if self.gone:
                    raise CdpError(f"the page went away while waiting for {what}")
                left = deadline - time.monotonic()
                if left <= 0:
                    tail = "\n    ".join(self.console[-8:])
                    errs = "\n    ".join(self.errors[-3:])
                    raise TimeoutError(f"no {what} in {timeout}s; last console lines:\n    {tail}"
                                       + (f"\n  page errors:\n    {errs}" if errs else ""))
                self.cond.wait(min(left, 0.5))

    def wait_console(self, predicate, timeout, what, start=0):
        """Index of the first console line from `start` on that predicate(line) accepts."""
        def find():
            for i in range(start, len(self.console)):
                if predicate(self.console[i]):
                    return i + 1
            return 0
        return self.wait(find, timeout, what) - 1

    def screenshot(self, path, scale=None):
        """The page as a PNG at device pixels, or at `scale` device pixels per CSS px."""
        params = {"format": "png"}
        if scale:
            m = self.call("Page.getLayoutMetrics")["cssVisualViewport"]
            params["clip"] = {"x": 0, "y": 0, "width": m["clientWidth"], "height": m["clientHeight"],
                              "scale": scale}
        r = self.call("Page.captureScreenshot", params, timeout=60)
        with open(path, "wb") as f:
            f.write(base64.b64decode(r["data"]))


# ---------------------------------------------------------------------------
# The browser


class Chromium:
    """A headless Chromium of its own, on a profile folder of its own."""

    def __init__(self, profile=None, binary=None, extra_args=(), audio_needs_gesture=False):
        """audio_needs_gesture: the browser's own rule for sound (a page's audio
        starts only after a tap or key); else sound may start without one."""
        self.binary = binary or find_chromium()
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="gloopa-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [self.binary, "--headless=new", "--remote-debugging-port=0",
                f"--user-data-dir={self.profile}",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--disable-quic",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                "--autoplay-policy=" + ("document-user-activation-required" if audio_needs_gesture
                                        else "no-user-gesture-required"),
                *extra_args]
        # The sandbox cannot start as root; anyone else keeps it.
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL,
                                     start_new_session=True)
        self.conn = None
        try:
            deadline = time.monotonic() + 30
            while True:
                if self.proc.poll() is not None:
                    raise CdpError(f"{self.binary} exited with {self.proc.returncode}: {self._log_tail()}")
                try:
                    with open(port_file) as f:
                        lines = f.read().split("\n")
                    if len(lines) >= 2 and lines[0].strip() and lines[1].strip():
                        break
                except FileNotFoundError:
                    pass
                if time.monotonic() > deadline:
                    raise TimeoutError(f"{self.binary} wrote no {port_file} in 30s: {self._log_tail()}")
                time.sleep(0.05)
            self.conn = Connection(f"ws://127.0.0.1:{lines[0].strip()}{lines[1].strip()}")
            self.conn.call("Target.setDiscoverTargets", {"discover": True})
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _log_tail(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-1500:]

    def version(self):
        return self.conn.call("Browser.getVersion").get("product", "?")

    def new_page(self, url="about:blank", phone=False, init_script=None, scale=None):
        """A new tab: the console and errors are recorded from the start, then url loads.
        phone: the phone's screen and touch; scale: another device scale for it."""
        tid = self.conn.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        sid = self.conn.call("Target.attachToTarget", {"targetId": tid, "flatten": True})["sessionId"]
        page = Page(self.conn, tid, sid)
        page.call("Runtime.enable")
        page.call("Page.enable")
        if phone:
            emulate_phone(page, scale)
        if init_script:
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": init_script})
        if url != "about:blank":
            page.navigate(url)
        return page

    def close_page(self, page, timeout=10):
        """Closes the tab at once, as a player closing it does."""
        self.conn.call("Target.closeTarget", {"targetId": page.target_id})
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            targets = self.conn.call("Target.getTargets")["targetInfos"]
            if not any(t["targetId"] == page.target_id for t in targets):
                return
            time.sleep(0.05)
        raise TimeoutError(f"tab {page.target_id} still open {timeout}s after Target.closeTarget")

    def close(self):
        if self.conn:
            try:
                self.conn.call("Browser.close", timeout=5)
            except Exception:
                pass
            self.conn.close()
        if self.proc.poll() is None:
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                pass
        # The browser's helpers (GPU, renderers) are in the group it was started in.
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            pass
        self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


# A phone in portrait: 390x844 CSS px at device scale 3, touch on.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


def emulate_phone(page, scale=None):
    metrics = {**PHONE, "deviceScaleFactor": scale or PHONE["deviceScaleFactor"]}
    page.call("Emulation.setDeviceMetricsOverride", {**metrics, "screenOrientation":
                                                     {"type": "portraitPrimary", "angle": 0}})
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def touch(page, kind, points):
    """One real touch event: kind is touchStart, touchMove or touchEnd; points [(x, y, id)] in CSS px."""
    page.call("Input.dispatchTouchEvent", {
        "type": kind,
        "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points],
    })
