#!/usr/bin/env python3
"""Loopback web server for the README screenshot: answers by the path's first part.

/ok/...   200        /gone/... 404        /error/... 503
/busy/... 429 with Retry-After            /slow/... never answers (the check times out)
Anything else is 404 (the update check among them). Writes its port to the file given as
the only argument and serves until it is stopped.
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
        status = ANSWERS.get(first, 404)
        body = b"<html><body>screenshot</body></html>"
        self.send_response(status)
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


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(sys.argv[1], "w") as port_file:
    port_file.write(str(server.server_address[1]))
server.serve_forever()
