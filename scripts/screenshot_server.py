#!/usr/bin/env python3
"""Loopback web server for the README screenshot: answers by the path's first part.

/ok/...   200        /gone/... 404        /error/... 503
/busy/... 429 with Retry-After            /slow/... never answers (the check times out)
/moved/... 301 to the same path under /ok/
Anything else is 404 (the update check among them). Listens on the loopback addresses given
after the port file (127.0.0.1 when none), all on one port, so that each address is a host of
its own to the checker and a 429 from one never holds back the others; 127.0.0.0/8 is loopback on
Linux and needs no name look-up. Writes the port to the file and serves until it is stopped.
"""
import http.server
import sys
import threading

ANSWERS = {"ok": 200, "gone": 404, "error": 503, "busy": 429}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, with_body):
        first = self.path.strip("/").split("/")[0]
        if first == "slow":
            threading.Event().wait(120)
            return
        status = 301 if first == "moved" else ANSWERS.get(first, 404)
        body = b"<html><body>screenshot</body></html>"
        self.send_response(status)
        if status == 301:
            self.send_header("Location", "/ok/" + self.path.strip("/").split("/", 1)[-1])
        if status == 429:
            self.send_header("Retry-After", "3600")
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def log_message(self, *args):
        pass


def serve(address, port):
    server = http.server.ThreadingHTTPServer((address, port), Handler)
    server.daemon_threads = True
    return server


addresses = sys.argv[2:] or ["127.0.0.1"]
if not all(address.startswith("127.") for address in addresses):
    sys.exit("only loopback addresses are served")
servers = [serve(addresses[0], 0)]
port = servers[0].server_address[1]
servers += [serve(address, port) for address in addresses[1:]]
for server in servers[1:]:
    threading.Thread(target=server.serve_forever, daemon=True).start()
with open(sys.argv[1], "w") as port_file:
    port_file.write(str(port))
servers[0].serve_forever()
