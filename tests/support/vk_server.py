"""A VKontakte stand-in for the fixture server (load with --handler vk_server.py).

Options (--option key=value): app_id, mid, sid, secret, sig (the session it hands out and checks).

  GET  /login.php     the login page: checks the application's query, sets the login cookie
                      "vk_login" and, unless told otherwise, submits its form at once by script
  POST /login.php     the sign-in: a redirect to the page of the current mode (below)
  GET  /login_success.html, /login_failure.html   plain pages, for addresses that are opened
  POST /api.php       a signed API call: the signature is checked with the session's secret (the
                      user id, every key=value but "sid" and "sig" in the keys' order compared
                      without case, the secret; MD5 in lower-case hex); a bad one is answered as
                      VKontakte does (error 4) and counted; a good "activity.set" records its text
                      and gets the current reply

Modes of the sign-in redirect: "fragment" (login_success.html#session=JSON, the default), "query"
(login_success.html?session=JSON), "failure" (login_failure.html), "failure_query"
(login_failure.html?reason=1), "no_session"
(login_success.html alone), "localhost" (the fragment form on host "localhost"), "ftp" (the
fragment form on scheme ftp). JSON is the session, percent-escaped; "session" replaces the session
object and "session_raw" the escaped text itself.

Commands:
  {"cmd": "vk_server", "mode": m, "session": {...}, "session_raw": t, "reply": {response},
   "auto_submit": bool}       replaces what is given; "reply" is a fixture response ({"json": ...})
  {"cmd": "vk_server_stats"}  -> {"statuses": [texts], "bad_signatures": n, "api_calls": n,
                                  "login_pages": [{"query": q, "cookie": c}]}
  {"cmd": "vk_check", "body": b, "mid": n, "secret": s}  -> the body read as the API reads it:
                                  {"params": {...}, "signed_text": t, "sig_ok": bool, "escaped_ok": bool}
"""

import hashlib
import json
import re
import threading
import time
import urllib.parse

UNRESERVED = re.compile(r"^[A-Za-z0-9._~%-]*$")


def signed_text(params, mid, secret):
    keys = sorted((k for k in params if k not in ("sid", "sig")), key=lambda k: k.lower())
    return str(mid) + "".join(k + "=" + params[k] for k in keys) + secret


def read_body(body):
    """The pairs of a form body, and whether every value was escaped as RFC 3986 has it."""
    params, escaped_ok = {}, True
    for pair in body.split("&") if body else []:
        key, _, raw = pair.partition("=")
        escaped_ok = escaped_ok and bool(UNRESERVED.match(raw))
        params[key] = urllib.parse.unquote(raw, errors="strict")
    return params, escaped_ok


def page(text):
    return {"headers": {"Content-Type": "text/html; charset=utf-8"},
            "body": "<html><body style='margin:0;background:white'>%s</body></html>" % text}


class VKServer:
    def __init__(self, fixture):
        o = fixture.options
        self.app_id = o.get("app_id", "4242")
        self.session = {"expire": int(time.time()) + 86400, "mid": int(o.get("mid", "1001")),
                        "secret": o.get("secret", "s3cr3t"), "sid": o.get("sid", "sid-0001"),
                        "sig": o.get("sig", "sig-0001")}
        self.lock = threading.Lock()
        self.mode = "fragment"
        self.session_override = None
        self.session_raw = None
        self.reply = {"json": {"response": 1}}
        self.auto_submit = True
        self.statuses = []
        self.bad = 0
        self.api_calls = 0
        self.login_pages = []

    def login_page(self, request):
        query = urllib.parse.parse_qs(request.query)
        expected = {"app": [self.app_id], "layout": ["touch"], "type": ["browser"], "settings": ["1024"]}
        with self.lock:
            self.login_pages.append({"query": request.query, "cookie": request.header("Cookie") or ""})
            submit = self.auto_submit
        if query != expected:
            return {"status": 400, "body": "unknown application"}
        script = "<script>document.forms[0].submit()</script>" if submit else ""
        response = page("<form method='post' action='/login.php'><input name='email' value='user'>"
                        "<input type='submit' value='Sign in'></form>" + script)
        response["headers"]["Set-Cookie"] = "vk_login=remembered; Max-Age=86400; Path=/"
        return response

    def sign_in(self, request):
        with self.lock:
            mode = self.mode
            session = self.session_override if self.session_override is not None else self.session
            raw = self.session_raw
        escaped = raw if raw is not None else urllib.parse.quote(json.dumps(session), safe="")
        port = (request.header("Host") or "").rpartition(":")[2]
        targets = {
            "fragment": "/login_success.html#session=" + escaped,
            "query": "/login_success.html?session=" + escaped,
            "failure": "/login_failure.html",
            "failure_query": "/login_failure.html?reason=1",
            "no_session": "/login_success.html",
            "localhost": "http://localhost:%s/login_success.html#session=%s" % (port, escaped),
            "ftp": "ftp://127.0.0.1:%s/login_success.html#session=%s" % (port, escaped),
        }
        return {"status": 302, "headers": {"Location": targets[mode]}, "body": ""}

    def api(self, request):
        params, _ = read_body(request.text())
        with self.lock:
            self.api_calls += 1
            expected = hashlib.md5(signed_text(params, self.session["mid"], self.session["secret"])
                                   .encode("utf-8")).hexdigest()
            if (params.get("sig") != expected or params.get("sid") != self.session["sid"]
                    or params.get("api_id") != self.app_id):
                self.bad += 1
                return {"json": {"error": {"error_code": 4, "error_msg": "Incorrect signature"}}}
            if params.get("method") == "activity.set":
                self.statuses.append(params.get("text"))
            return self.reply

    def configure(self, command):
        with self.lock:
            if "mode" in command:
                self.mode = command["mode"]
            if "session" in command:
                self.session_override = command["session"]
            if "session_raw" in command:
                self.session_raw = command["session_raw"]
            if "reply" in command:
                self.reply = command["reply"]
            if "auto_submit" in command:
                self.auto_submit = bool(command["auto_submit"])
        return {"ok": True}

    def stats(self, command):
        with self.lock:
            return {"statuses": list(self.statuses), "bad_signatures": self.bad, "api_calls": self.api_calls,
                    "login_pages": list(self.login_pages)}

    @staticmethod
    def check(command):
        params, escaped_ok = read_body(command["body"])
        text = signed_text(params, command["mid"], command["secret"])
        return {"params": params, "signed_text": text, "escaped_ok": escaped_ok,
                "sig_ok": params.get("sig") == hashlib.md5(text.encode("utf-8")).hexdigest()}


def register(fixture):
    server = VKServer(fixture)
    fixture.add_handler("GET", "/login.php", server.login_page)
    fixture.add_handler("POST", "/login.php", server.sign_in)
    fixture.add_handler("GET", "/login_success.html", lambda request: page("signed in"))
    fixture.add_handler("GET", "/login_failure.html", lambda request: page("not signed in"))
    fixture.add_handler("POST", "/api.php", server.api)
    fixture.add_command("vk_server", server.configure)
    fixture.add_command("vk_server_stats", server.stats)
    fixture.add_command("vk_check", VKServer.check)
