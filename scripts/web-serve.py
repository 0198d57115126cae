#!/usr/bin/env python3
"""Serves build/web/ with the MIME types the page needs (application/wasm).

    python3 scripts/web-serve.py [--dir build/web] [--port 8080] [--bind 127.0.0.1]

--bind 0.0.0.0 serves every network interface (a phone on the same network
opens http://<this machine's LAN address>:PORT/). Nothing is cached by the
browser, so a rebuild shows on the next reload.
"""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        sys.stderr.write("web-serve: %s\n" % (fmt % args))


def lan_address():
    # The address the machine would use to reach the outside; no packet is sent.
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))
            return s.getsockname()[0]
    except OSError:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit("web-serve: no index.html in %s (build with scripts/web.sh)" % a.dir)
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    port = server.server_address[1]
    print("Gloopa is served at http://localhost:%d/" % port, flush=True)
    if a.bind == "0.0.0.0":
        ip = lan_address()
        if ip:
            print("From a phone on the same network: http://%s:%d/" % (ip, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
