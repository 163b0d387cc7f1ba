// The shared cookie store: a server's cookie comes back, also in a later process, until
// deleteAllCookies() empties the store, also when a later process calls it before any web view.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Value.h"
#include "support/FixtureServer.h"
#include "WebViewSupport.h"

extern char** environ;

using namespace webtest;
using platform::Value;
using testsupport::FixtureServer;

namespace {

void routeCookiePages(FixtureServer& server) {
    server.route("GET", "/set", Value::dictionary({{"headers", Value::dictionary({{"Set-Cookie", "visitor=abc; Max-Age=3600; Path=/"}})},
                                                   {"body", "<html><body>set</body></html>"}}));
    server.route("GET", "/check", Value::dictionary({{"body", "<html><body>check</body></html>"}}));
}

// The Cookie header of the last request for /check.
std::string lastCookie(FixtureServer& server) {
    auto requests = server.requests("/check");
    return requests.empty() ? "(none)" : requests.back().header("Cookie");
}

// Runs one stage below in a new process of this program, with the given home and server.
int runStage(const std::string& stage, const std::string& home, const std::string& server) {
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=WebViewCookieStage.DISABLED_" + stage};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("WEB_STAGE_HOME", home.c_str(), 1);
    ::setenv("WEB_STAGE_SERVER", server.c_str(), 1);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stage's web screen in the home and against the server that the parent named.
struct Stage {
    Stage() {
        ::setenv("ALPHABET_CARDS_HOME", std::getenv("WEB_STAGE_HOME"), 1);
        platform::Paths::reload();
    }
    std::string url(const std::string& path) const { return std::string(std::getenv("WEB_STAGE_SERVER")) + path; }
};

}  // namespace

TEST(WebViewCookies, AServersCookieComesBackUntilTheStoreIsEmptied) {
    platform::test::TempHome home;
    FixtureServer server;
    routeCookiePages(server);
    WebScreen screen;
    ASSERT_TRUE(screen.load(server.url("/set")));
    ASSERT_TRUE(screen.load(server.url("/check")));
    EXPECT_EQ(lastCookie(server), "visitor=abc");
    WebView::deleteAllCookies();
    ASSERT_TRUE(screen.load(server.url("/check")));
    EXPECT_EQ(lastCookie(server), "");
}

TEST(WebViewCookies, CookiesLastToTheNextProcessAndAreDeletedThereBeforeAnyWebView) {
    platform::test::TempDir home;
    FixtureServer server;
    routeCookiePages(server);
    ASSERT_EQ(runStage("Set", home.path(), server.url("")), 0);
    ASSERT_EQ(runStage("Check", home.path(), server.url("")), 0);
    EXPECT_EQ(lastCookie(server), "visitor=abc");
    ASSERT_EQ(runStage("DeleteThenCheck", home.path(), server.url("")), 0);
    EXPECT_EQ(lastCookie(server), "");
}

// The stages, run only by the test above.
TEST(WebViewCookieStage, DISABLED_Set) {
    Stage stage;
    WebScreen screen;
    ASSERT_TRUE(screen.load(stage.url("/set")));
}

TEST(WebViewCookieStage, DISABLED_Check) {
    Stage stage;
    WebScreen screen;
    ASSERT_TRUE(screen.load(stage.url("/check")));
}

TEST(WebViewCookieStage, DISABLED_DeleteThenCheck) {
    Stage stage;
    WebView::deleteAllCookies();
    WebScreen screen;
    ASSERT_TRUE(screen.load(stage.url("/check")));
}
