#!/usr/bin/python3
"""Serves the browser build (build/web) and prints its address.

    web-serve.py [--dir build/web] [--bind 0.0.0.0] [--port 8080]

Files go out gzip-compressed to browsers that accept it (as a web host would
send them), never cached, so a reload picks up a new `make web`. Port 0 takes
a free port. Only files inside the folder are served.
"""
import argparse
import functools
import gzip
import http.server
import os
import socket
import subprocess
import sys

COMPRESSED = {".html", ".js", ".wasm", ".data"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}
    _gzipped = {}  # path -> (mtime, bytes)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isdir(path) or os.path.splitext(path)[1] not in COMPRESSED
                or "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path)):
            return super().send_head()
        mtime = os.stat(path).st_mtime
        cached = self._gzipped.get(path)
        if not cached or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), 6))
            self._gzipped[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Body(body)

    def log_message(self, format, *args):
        pass  # quiet: one line per file would bury the address


class _Body:
    """The compressed bytes, read once by copyfile."""

    def __init__(self, data):
        self._data = data

    def read(self, size=-1):
        data, self._data = self._data, b""
        return data

    def close(self):
        pass


def lan_address():
    """This machine's address on its network, without sending anything."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=2).stdout.split()
        return next((a for a in out if "." in a and not a.startswith("127.")), None)
    except (OSError, subprocess.SubprocessError):
        return None


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Form Dash.")
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--bind", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"web-serve: no {args.dir}/index.html: run `make web` first")
    handler = functools.partial(Handler, directory=os.path.abspath(args.dir))
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    port = server.server_address[1]
    shown = "127.0.0.1" if args.bind in ("0.0.0.0", "") else args.bind
    print(f"Form Dash: http://{shown}:{port}/", flush=True)
    if args.bind in ("0.0.0.0", ""):
        lan = lan_address()
        if lan:
            print(f"  on a phone on the same network: http://{lan}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    socket.setdefaulttimeout(30)
    main()
