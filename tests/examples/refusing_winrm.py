#!/usr/bin/env python3
"""Two ports on this machine for the playbook's test: one where a WinRM
listener refuses every login (HTTP 401, as Windows answers a wrong
password), and one where nothing listens (a machine that is off).

    refusing_winrm.py PORTS-FILE

Writes "<refusing port> <closed port>" to PORTS-FILE once it listens, then
serves until it is ended."""
import http.server
import os
import socket
import sys


class Refusing(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="WSMAN"')
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def closed_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


server = http.server.HTTPServer(("127.0.0.1", 0), Refusing)
with open(sys.argv[1] + ".new", "w", encoding="ascii") as ports:
    ports.write("%d %d\n" % (server.server_address[1], closed_port()))
# Whole or not at all: the test reads the file as soon as it is there.
os.replace(sys.argv[1] + ".new", sys.argv[1])
server.serve_forever()
