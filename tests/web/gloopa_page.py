"""What the game's page tells a test: trace lines and the closing line from the
console, the saves from IndexedDB, and what a screenshot shows."""

import base64
import json
import os
import sqlite3
import struct
import tempfile
import zlib


def parse_json(line):
    if not line.startswith("{"):
        return None
    try:
        j = json.loads(line)
    except ValueError:
        return None
    return j if isinstance(j, dict) else None


def trace(lines, start=0, end=None):
    """The trace events among console lines: dicts with frame, t, event, args."""
    out = []
    for line in lines[start:end]:
        j = parse_json(line)
        if j and "event" in j and "args" in j:
            out.append(j)
    return out


def is_event(line, name):
    j = parse_json(line)
    return bool(j) and j.get("event") == name


def is_closing(line):
    j = parse_json(line)
    return bool(j) and "won" in j and "level" in j and "coins" in j


def wait_closing(page, timeout, start=0):
    i = page.wait_console(is_closing, timeout, "closing JSON line ({\"won\":..})", start)
    return json.loads(page.console[i])


# The saves as the page's IndexedDB holds them (Emscripten's IDBFS keeps each
# file as a record {timestamp, mode, contents} keyed by its path in an object
# store "FILE_DATA" of a database named after the mount point).
_READ_SAVES = r"""
(async () => {
  const req = r => new Promise((ok, fail) => { r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
  const b64 = a => { let s = ''; for (let i = 0; i < a.length; i += 0x8000)
      s += String.fromCharCode.apply(null, a.subarray(i, i + 0x8000)); return btoa(s); };
  const out = {};
  for (const d of await indexedDB.databases()) {
    const db = await req(indexedDB.open(d.name));
    if (db.objectStoreNames.contains('FILE_DATA')) {
      const st = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      for (const k of await req(st.getAllKeys())) {
        if (!/\.db(-journal|-wal)?$/.test(String(k))) continue;
        const v = await req(st.get(k));
        if (v && v.contents) out[d.name + ':' + k] = b64(new Uint8Array(v.contents));
      }
    }
    db.close();
  }
  return out;
})()
"""


def read_saves(page):
    """{path: bytes} of every .db file (and journal) the origin's IndexedDB holds."""
    raw = page.evaluate(_READ_SAVES, timeout=30, await_promise=True) or {}
    return {k: base64.b64decode(v) for k, v in raw.items()}


def saved_prefs(page):
    """The prefs table of the saved prefs.db as {key: value}, or None when there is none."""
    saves = read_saves(page)
    found = [k for k in saves if k.endswith("/prefs.db")]
    if not found:
        return None
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "prefs.db")
        with open(path, "wb") as f:
            f.write(saves[found[0]])
        db = sqlite3.connect(path)
        try:
            rows = db.execute("SELECT key, ival, fval, sval FROM prefs").fetchall()
        finally:
            db.close()
    return {k: next((v for v in (i, f, s) if v is not None), None) for k, i, f, s in rows}


# ---------------------------------------------------------------------------
# A screenshot: enough of a PNG reader to tell a picture from a blank page


def png_pixels(path):
    """(width, height, rows, bytes per pixel) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: PNG kind depth={depth} colour={ctype} interlace={interlace} unread")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows, bpp


def picture_stats(path, step=2):
    """(distinct colours, share of the commonest colour, size) over a grid of the picture."""
    width, height, rows, bpp = png_pixels(path)
    counts = {}
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            c = tuple(v >> 3 for v in row[x * bpp:x * bpp + 3])  # near colours count as one
            counts[c] = counts.get(c, 0) + 1
    total = sum(counts.values())
    return len(counts), max(counts.values()) / total, (width, height)
