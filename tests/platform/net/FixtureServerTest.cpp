// The fixture server is shared by the network tests of several libraries; its extension points
// (handler modules, their commands and options) must keep working.
#include <gtest/gtest.h>

#include "platform/foundation/FileUtil.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/TestSupport.h"
#include "support/FixtureServer.h"

using namespace platform;
using namespace platform::net;
using testsupport::FixtureServer;

TEST(FixtureServer, HandlerModulesAnswerAndTakeCommands) {
    test::TempDir dir;
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("echo.py"), R"(
state = {"version": "1"}

def register(fixture):
    def answer(request):
        if request.header("X-Skip"):
            return None
        return {"json": {"got": request.json(), "salt": fixture.options["salt"], "version": state["version"]}}
    def set_version(command):
        state["version"] = command["version"]
        return {"ok": True}
    fixture.add_handler("POST", "/sets", answer)
    fixture.add_command("set_version", set_version)
)"));
    FixtureServer server(FixtureServer::Options{{dir.file("echo.py")}, {{"salt", "test-salt"}}, {}, {}});
    server.command(Value::dictionary({{"cmd", "set_version"}, {"version", "61"}}));

    HttpRequest request(server.url("/sets"), "POST");
    request.body = "{\"set_id\":\"7\"}";
    HttpResponse response = HttpClient::send(request);
    ASSERT_TRUE(response.accepted()) << response.body;
    EXPECT_EQ(response.header("Content-Type"), "application/json");
    EXPECT_EQ(response.body, "{\"got\": {\"set_id\": \"7\"}, \"salt\": \"test-salt\", \"version\": \"61\"}");

    request.setHeader("X-Skip", "1");  // a handler that declines falls through to 404
    EXPECT_EQ(HttpClient::send(request).status, 404);

    // Canned routes come before handlers and can be used up.
    server.route("POST", "/sets", Value::dictionary({{"status", 503}, {"times", 1}}));
    EXPECT_EQ(HttpClient::send(HttpRequest(server.url("/sets"), "POST")).status, 503);
    EXPECT_EQ(server.requests("/sets").size(), 3u);
    server.reset();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_THROW(server.command(Value::dictionary({{"cmd", "no-such-command"}})), std::runtime_error);
}
