#!/usr/bin/env python3
"""Serves a folder of pages on 127.0.0.1 (scripts/web serve).

    serve.py FOLDER PORT

Prints the addresses only once the server listens. A port another program holds is
said so in one line, and the next free port above it is taken (up to 20 tries). The
WebAssembly files go out as application/wasm, as browsers want them. Ctrl+C stops it.
"""
import errno
import functools
import http.server
import socket
import sys

TRIES = 20


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".pack": "application/octet-stream",
        ".sf2": "application/octet-stream",
    }

    def log_message(self, format, *args):
        pass  # one line a request would bury the addresses


class Server(http.server.ThreadingHTTPServer):
    # Without SO_REUSEADDR, which on some systems lets a second server share a port:
    # a port another program listens on stays theirs.
    allow_reuse_address = False


def main():
    if len(sys.argv) != 3:
        print("usage: serve.py FOLDER PORT", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    try:
        wanted = int(sys.argv[2])
        if not 0 < wanted < 65536:
            raise ValueError
    except ValueError:
        print(f"web: {sys.argv[2]} is not a port number (1 to 65535)", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=folder)
    server = None
    port = wanted
    while port < 65536 and port < wanted + TRIES:
        try:
            server = Server(("127.0.0.1", port), handler)
            break
        except OSError as error:
            reason = "is busy" if error.errno == errno.EADDRINUSE else f"cannot be used ({error.strerror})"
            print(f"web: port {port} {reason}; trying {port + 1}", flush=True)
            port += 1
    if server is None:
        print(f"web: no free port from {wanted} to {port - 1}; give another with PORT=...", file=sys.stderr)
        return 1
    with server:
        if port != wanted:
            print(f"web: serving on port {port} instead of {wanted}")
        print()
        print(f"Reef Diver:    http://127.0.0.1:{port}/")
        print(f"Library demo:  http://127.0.0.1:{port}/demo.html")
        print("(Ctrl+C stops the server)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print("\nweb: stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
