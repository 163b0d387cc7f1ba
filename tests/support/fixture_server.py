#!/usr/bin/env python3
"""HTTP fixture server for the tests (standard library only).

Started by a test (see FixtureServer.h): it listens on 127.0.0.1 on a free port, prints
"PORT <n>" on stdout, then takes commands on stdin, one JSON object per line, and answers each
with one JSON line on stdout. It stops when stdin closes, so it never outlives its test.

Commands:
  {"cmd": "route", "method": "GET", "path": "/x", "response": {...}}   canned answer (below)
  {"cmd": "requests"}        -> {"requests": [{"method", "path", "query", "headers", "body_base64"}]}
  {"cmd": "reset"}           forgets routes and recorded requests
  {"cmd": "parse_form", "index": i}  -> recorded request i's multipart/form-data body read by the
                             standard email parser: {"boundary", "parts": [{"name", "filename",
                             "content_type", "content_base64"}]}
  {"cmd": "<name>", ...}     a command added by a handler module

Routes are tried in the order added; method "*" matches any method. A route with "times": n
answers n requests and then gives way to the next match (a 500 first, then a 200).

Response fields: "status" (200), "headers" {}, one of "body" (text), "body_base64", "json"
(any value, sent as application/json), "body_file" (a path, streamed) or "repeat"
{"text": t, "count": n}; "length": "auto" (Content-Length of the body), "none" (no length,
the connection closes after the body) or a number (announced length; a larger number than the
body gives a truncated answer); "delay" seconds before the answer; "chunk" bytes and
"chunk_delay" seconds to trickle the body.

Handler modules (--handler file.py, repeatable) define register(fixture) and may call
fixture.add_handler(method, path, fn) with fn(request) -> response dict or None (fall through),
and fixture.add_command(name, fn) with fn(command dict) -> JSON-able answer. --option key=value
fills fixture.options. --tls cert.pem key.pem serves https instead of http.
"""

import argparse
import base64
import email.parser
import email.policy
import importlib.util
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Request:
    def __init__(self, method, path, query, headers, body):
        self.method = method
        self.path = path
        self.query = query
        self.headers = headers  # list of [name, value]
        self.body = body

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def text(self):
        return self.body.decode("utf-8", "replace")

    def json(self):
        return json.loads(self.body.decode("utf-8"))

    def record(self):
        return {"method": self.method, "path": self.path, "query": self.query,
                "headers": self.headers, "body_base64": base64.b64encode(self.body).decode("ascii")}


class Fixture:
    def __init__(self, options):
        self.options = options
        self.lock = threading.Lock()
        self.routes = []
        self.handlers = []
        self.commands = {}
        self.requests = []

    def add_handler(self, method, path, fn):
        self.handlers.append((method.upper(), path, fn))

    def add_command(self, name, fn):
        self.commands[name] = fn

    def add_route(self, method, path, response):
        with self.lock:
            self.routes.append({"method": method.upper(), "path": path, "response": response,
                                "times": response.get("times")})

    def reset(self):
        with self.lock:
            self.routes.clear()
            self.requests.clear()

    def answer(self, request):
        with self.lock:
            self.requests.append(request.record())
            for route in self.routes:
                if route["path"] == request.path and route["method"] in ("*", request.method):
                    if route["times"] is not None:
                        if route["times"] <= 0:
                            continue
                        route["times"] -= 1
                    return route["response"]
        for method, path, fn in self.handlers:
            if path == request.path and method in ("*", request.method):
                response = fn(request)
                if response is not None:
                    return response
        return {"status": 404, "body": "no fixture for %s %s" % (request.method, request.path)}


def parse_form(record):
    headers = dict((k.lower(), v) for k, v in record["headers"])
    body = base64.b64decode(record["body_base64"])
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + headers.get("content-type", "").encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        raise ValueError("not a multipart body")
    parts = []
    for part in message.iter_parts():
        parts.append({"name": part.get_param("name", header="content-disposition"),
                      "filename": part.get_filename(),
                      "content_type": part.get_content_type(),
                      "content_base64": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii")})
    return {"boundary": message.get_boundary(), "parts": parts, "defects": [repr(d) for d in message.defects]}


def body_pieces(response):
    """The body as a list of byte strings, or a file path to stream."""
    if "body_file" in response:
        return None, response["body_file"]
    if "json" in response:
        return [json.dumps(response["json"]).encode("utf-8")], None
    if "body_base64" in response:
        return [base64.b64decode(response["body_base64"])], None
    if "repeat" in response:
        piece = response["repeat"]["text"].encode("utf-8")
        return [piece] * int(response["repeat"]["count"]), None
    return [response.get("body", "").encode("utf-8")], None


class QuietServer(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that hangs up on purpose (a time-out, a refused reply) is no fault of the fixture.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def make_handler(fixture, verbose):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if verbose:
                sys.stderr.write("fixture: " + (fmt % args) + "\n")

        def handle_any(self):
            parsed = urllib.parse.urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            request = Request(self.command, parsed.path, parsed.query,
                              [[k, v] for k, v in self.headers.items()], body)
            try:
                response = fixture.answer(request)
            except Exception as error:  # a broken handler answers 500 instead of hanging the test
                response = {"status": 500, "body": "fixture handler failed: %r" % error}
            self.send(response)

        def send(self, response):
            time.sleep(float(response.get("delay", 0)))
            pieces, path = body_pieces(response)
            size = os.path.getsize(path) if path else sum(len(p) for p in pieces)
            length = response.get("length", "auto")
            self.send_response(int(response.get("status", 200)))
            headers = dict(response.get("headers", {}))
            if "json" in response:
                headers.setdefault("Content-Type", "application/json")
            for key, value in headers.items():
                self.send_header(key, str(value))
            if length == "none":
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                announced = size if length == "auto" else int(length)
                self.send_header("Content-Length", str(announced))
                if announced != size:
                    self.close_connection = True
            self.end_headers()
            if self.command == "HEAD":
                return
            chunk = int(response.get("chunk", 0))
            chunk_delay = float(response.get("chunk_delay", 0))
            try:
                for data in self.stream(pieces, path):
                    step = chunk if chunk > 0 else len(data) or 1
                    for start in range(0, len(data), step):
                        self.wfile.write(data[start:start + step])
                        if chunk_delay:
                            self.wfile.flush()
                            time.sleep(chunk_delay)
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True

        @staticmethod
        def stream(pieces, path):
            if path is None:
                yield from pieces
                return
            with open(path, "rb") as f:
                while True:
                    data = f.read(1 << 16)
                    if not data:
                        return
                    yield data

        do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = handle_any

    return Handler


def load_module(fixture, path):
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    module.register(fixture)


def control(fixture, server):
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            command = json.loads(line)
            name = command.get("cmd")
            if name == "route":
                fixture.add_route(command.get("method", "*"), command["path"], command.get("response", {}))
                answer = {"ok": True}
            elif name == "requests":
                with fixture.lock:
                    answer = {"requests": list(fixture.requests)}
            elif name == "parse_form":
                with fixture.lock:
                    record = fixture.requests[int(command["index"])]
                answer = parse_form(record)
            elif name == "reset":
                fixture.reset()
                answer = {"ok": True}
            elif name in fixture.commands:
                answer = fixture.commands[name](command)
            else:
                answer = {"error": "unknown command %r" % name}
        except Exception as error:
            answer = {"error": repr(error)}
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()
    server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--handler", action="append", default=[])
    parser.add_argument("--option", action="append", default=[])
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    options = dict(item.split("=", 1) for item in args.option)
    fixture = Fixture(options)
    for path in args.handler:
        load_module(fixture, path)

    server = QuietServer(("127.0.0.1", 0), make_handler(fixture, args.verbose))
    server.daemon_threads = True
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)

    threading.Thread(target=control, args=(fixture, server), daemon=True).start()
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever(poll_interval=0.05)


if __name__ == "__main__":
    main()
