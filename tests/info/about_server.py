"""A fixture handler serving about pages as the maker's server does (see FixtureServer.h).

Command {"cmd": "about_page", "path": p, "body": text, "modified": seconds or null} puts a page at p,
for any method. A request whose "If-Modified-Since" is not older than the page's time gets 304 with
no body; any other gets 200 with the page and, when it has a time, its "Last-Modified".
"""

import email.utils


def register(fixture):
    pages = {}

    def answer(path):
        def handle(request):
            page = pages[path]
            since = request.header("If-Modified-Since")
            if since is not None and page["modified"] is not None:
                try:
                    if email.utils.parsedate_to_datetime(since).timestamp() >= page["modified"]:
                        return {"status": 304}
                except (TypeError, ValueError):
                    pass
            headers = {"Content-Type": "text/html; charset=utf-8"}
            if page["modified"] is not None:
                headers["Last-Modified"] = email.utils.formatdate(page["modified"], usegmt=True)
            return {"status": 200, "headers": headers, "body": page["body"]}
        return handle

    def put(command):
        path = command["path"]
        if path not in pages:
            fixture.add_handler("*", path, answer(path))
        pages[path] = {"body": command["body"], "modified": command.get("modified")}
        return {"ok": True}

    fixture.add_command("about_page", put)
