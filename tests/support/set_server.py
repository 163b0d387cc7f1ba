"""A set server for the fixture server (load with --handler set_server.py).

Options: --option salt=<the signature salt> (required), --option path=<endpoint path> (default "/sets").

Every POST to the endpoint must be a JSON object whose "sign" is the MD5 (upper-case hex) of its other
values, in the order of their keys compared without case (texts as they are, numbers in decimal, null
as "<null>"), followed by the salt. A request that fails the check is answered 403 and counted. A good
one is answered by its members: "card_id" -> the card answer, "set_id" -> {"set_url": ...} when an
address is known for that set (else {}), otherwise the set list {"set_list_id": ..., "list": [...]}.

Commands:
  {"cmd": "set_server", "list_id": v, "omit_list_id": bool, "list": [...], "urls": {id: url},
   "card_answer": {...}}        replaces what is given
  {"cmd": "set_server_stats"}   -> {"bad_signatures": n, "good": n}
  {"cmd": "make_zip", "path": p, "entries": [{"name": n, "text": t} | {"name": n, "base64": b} |
   {"name": n, "repeat": t, "count": n} | {"name": n, "random": bytes, "seed": s}], "stored": bool, "truncate": n}
                                writes a zip archive (cut to its first n bytes when asked) -> {"size": n}
"""

import base64
import hashlib
import json
import os
import random
import threading
import zipfile


def value_text(value):
    if value is None:
        return "<null>"
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, (int, float)):
        return str(value)
    if isinstance(value, str):
        return value
    raise ValueError("not a signable value: %r" % (value,))


def signature(members, salt):
    keys = sorted((k for k in members if k != "sign"), key=lambda k: k.lower())
    text = "".join(value_text(members[k]) for k in keys) + salt
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper()


class SetServer:
    def __init__(self, fixture):
        self.salt = fixture.options["salt"]
        self.lock = threading.Lock()
        self.list_id = "60"
        self.omit_list_id = False
        self.list = []
        self.urls = {}
        self.card_answer = {"ok": True}
        self.bad = 0
        self.good = 0

    def answer(self, request):
        try:
            members = request.json()
        except ValueError:
            members = None
        with self.lock:
            if not isinstance(members, dict) or members.get("sign") != signature(members, self.salt):
                self.bad += 1
                return {"status": 403, "json": {"error": "bad signature"}}
            self.good += 1
            if "card_id" in members:
                return {"json": self.card_answer}
            if "set_id" in members:
                url = self.urls.get(members["set_id"])
                return {"json": {} if url is None else {"set_url": url}}
            reply = {"list": self.list}
            if not self.omit_list_id:
                reply["set_list_id"] = self.list_id
            return {"json": reply}

    def configure(self, command):
        with self.lock:
            if "list_id" in command:
                self.list_id = command["list_id"]
            if "omit_list_id" in command:
                self.omit_list_id = bool(command["omit_list_id"])
            if "list" in command:
                self.list = command["list"]
            if "urls" in command:
                self.urls.update(command["urls"])
            if "card_answer" in command:
                self.card_answer = command["card_answer"]
        return {"ok": True}

    def stats(self, command):
        with self.lock:
            return {"bad_signatures": self.bad, "good": self.good}


def make_zip(command):
    method = zipfile.ZIP_STORED if command.get("stored") else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(command["path"], "w", method) as archive:
        for entry in command["entries"]:
            if "text" in entry:
                data = entry["text"].encode("utf-8")
            elif "repeat" in entry:
                data = entry["repeat"].encode("utf-8") * int(entry["count"])
            elif "base64" in entry:
                data = base64.b64decode(entry["base64"])
            else:
                data = random.Random(entry.get("seed", 0)).randbytes(int(entry["random"]))
            archive.writestr(zipfile.ZipInfo(entry["name"]), data, compress_type=method)
    if "truncate" in command:
        with open(command["path"], "r+b") as f:
            f.truncate(int(command["truncate"]))
    return {"size": os.path.getsize(command["path"])}


def register(fixture):
    server = SetServer(fixture)
    fixture.add_handler("POST", fixture.options.get("path", "/sets"), server.answer)
    fixture.add_command("set_server", server.configure)
    fixture.add_command("set_server_stats", server.stats)
    fixture.add_command("make_zip", make_zip)
