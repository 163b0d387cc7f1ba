// Navigation decisions: every main-frame navigation, redirects included, is asked about first, and
// a refusal leaves the page as it was.
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "support/FixtureServer.h"
#include "WebViewSupport.h"

using namespace webtest;
using platform::Value;
using testsupport::FixtureServer;

namespace {

// The text lands in the middle of the style attribute. It must therefore begin with a colour,
// close the quote and the tag with '>, and bring its own closing tags: "white'>b</body></html>".
Value page(const std::string& body) {
    return Value::dictionary({{"headers", Value::dictionary({{"Content-Type", "text/html; charset=utf-8"}})},
                              {"body", "<html><body style='margin:0;background:" + body}});
}

// The session data sits after the #, a part that browsers do not send to a server. Only the view
// and its delegate can see it, which is why the whole redirect address has to reach the delegate.
const char* kSuccess = "/login_success.html#session=%7B%22sid%22%3A%22abc%22%2C%22secret%22%3A%22s3%22%7D";

}  // namespace

// Loads /start, then /login, which redirects to the success page that the delegate refuses. The
// refusal must come before the success page is fetched, end the load with an error, and leave
// /start in place.
TEST(WebViewNavigation, ARefusedSuccessRedirectIsSeenFirstAndKeepsThePreviousPage) {
    platform::test::TempHome home;
    FixtureServer server;
    server.route("GET", "/start", page("rgb(0,128,255)'>start</body></html>"));
    server.route("GET", "/login", Value::dictionary({{"status", 302}, {"headers", Value::dictionary({{"Location", kSuccess}})}}));
    server.route("GET", "/login_success.html", page("rgb(255,0,0)'>signed in</body></html>"));
    WebScreen screen;
    // Lets /start and /login through, so the first refusal comes at the redirect, after the load
    // has already begun.
    screen.delegate->allow = [](const std::string& a) { return a.find("login_success.html") == std::string::npos; };

    ASSERT_TRUE(screen.load(server.url("/start"))) << screen.delegate->joined();
    platform::Log::Capture capture;
    // Drops the entries of the first load, so that the log begins with the question about /login.
    screen.delegate->log.clear();
    screen.web->loadRequest(server.url("/login"));
    // Waits for an error because a refused load never reports a finish.
    ASSERT_TRUE(platform::test::pumpUntil([&] { return !screen.delegate->errors.empty(); }, 30)) << screen.delegate->joined();

    const std::vector<std::string> expected = {"should other " + server.url("/login"), "start",
                                               "should other " + server.url(kSuccess)};
    // Three known entries and the failure. The check must stop the test if it fails, since taking
    // the first three of a shorter log would run past its end.
    ASSERT_GE(screen.delegate->log.size(), 4u) << screen.delegate->joined();
    EXPECT_EQ(std::vector<std::string>(screen.delegate->log.begin(), screen.delegate->log.begin() + 3), expected);
    // The refusal ends the load; its report and the log name neither the address nor the session.
    const WebError& error = screen.delegate->errors.back();
    EXPECT_EQ(error.code, -3);
    EXPECT_EQ(error.text.find("127.0.0.1"), std::string::npos) << error.text;
    EXPECT_EQ(error.text.find("session"), std::string::npos) << error.text;
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find("session"), std::string::npos) << line;
        // Covers both the address asked for and the one redirected to, as each contains "login".
        EXPECT_EQ(line.find("login"), std::string::npos) << line;
    }
    EXPECT_FALSE(screen.web->isLoading());
    EXPECT_EQ(screen.web->url(), server.url("/start"));
    // No request at all: the question is asked before the redirect is followed, not after the page
    // has been fetched.
    EXPECT_TRUE(server.requests("/login_success.html").empty());
    EXPECT_TRUE(screen.waitForPixel({300, 250}, 0, 128, 255));
}

// The page clicks its own link, and the delegate must hear that as a link, not as "other". Unlike
// the refused redirect above, this refusal gives neither a start nor an error, since no load had
// begun for it.
TEST(WebViewNavigation, AStoreLinkClickedByScriptIsAskedAsALinkAndRefusedLoadsNothing) {
    platform::test::TempHome home;
    FixtureServer server;
    server.route("GET", "/about", page("rgb(0,128,255)'><a id='s' href='itms-apps://itunes.apple.com/app/id1'>store</a>"
                                       "<script>document.getElementById('s').click()</script></body></html>"));
    server.route("GET", "/next", page("white'>next</body></html>"));
    WebScreen screen;
    const std::string store = "itms-apps://itunes.apple.com/app/id1";
    // Compares the whole address, so /about and /next stay allowed.
    screen.delegate->allow = [&](const std::string& a) { return a != store; };

    ASSERT_TRUE(screen.load(server.url("/about")));
    ASSERT_TRUE(screen.delegate->waitFor("should link " + store)) << screen.delegate->joined();
    // A later load shows that nothing else came of the refused link.
    ASSERT_TRUE(screen.load(server.url("/next")));
    // One start for /about and one for /next. A third would mean that the refused link had started
    // a load.
    EXPECT_EQ(screen.delegate->count("start"), 2u) << screen.delegate->joined();
    EXPECT_TRUE(screen.delegate->errors.empty()) << screen.delegate->joined();
}

// The delegate allows everything by default, so this failure comes from the view, which cannot
// load such an address itself. It is reported as an error with no "start" before it.
TEST(WebViewNavigation, AnAllowedAddressOfAnotherKindFailsWithoutLeavingTheView) {
    platform::test::TempHome home;
    WebScreen screen;
    screen.web->loadRequest("itms-apps://itunes.apple.com/app/id1");
    ASSERT_TRUE(platform::test::pumpUntil([&] { return !screen.delegate->errors.empty(); }, 30));
    EXPECT_EQ(screen.delegate->log.front(), "should other itms-apps://itunes.apple.com/app/id1");
    EXPECT_EQ(screen.delegate->errors.front().code, -302);
    EXPECT_FALSE(screen.delegate->has("start"));
}

// One script makes two navigations: a change of the fragment, and a click on a link that asks for
// a new window. Both must be put to the delegate, and the second must open in this same view.
TEST(WebViewNavigation, InPageChangesAndNewWindowsAreReportedAndStayInTheView) {
    platform::test::TempHome home;
    FixtureServer server;
    server.route("GET", "/a", page("white'><a id='w' target='_blank' href='/b'>new window</a>"
                                   "<script>location.hash = 'part2'; document.getElementById('w').click()</script>"
                                   "</body></html>"));
    server.route("GET", "/b", page("white'>b</body></html>"));
    WebScreen screen;

    screen.web->loadRequest(server.url("/a"));
    // The page moves on by itself while it loads, so the test waits for the final state instead of
    // counting finishes. Both conditions are needed, because the address may change before the
    // load is over.
    ASSERT_TRUE(platform::test::pumpUntil([&] { return screen.web->url() == server.url("/b") && !screen.web->isLoading(); }, 30))
        << screen.delegate->joined();
    EXPECT_TRUE(screen.delegate->has("should other " + server.url("/a#part2"))) << screen.delegate->joined();
    EXPECT_TRUE(screen.delegate->has("should link " + server.url("/b"))) << screen.delegate->joined();
    // Exactly one request: the page is not fetched a second time for a separate window.
    EXPECT_EQ(server.requests("/b").size(), 1u);
}

TEST(WebViewNavigation, ReloadIsAskedAsAReload) {
    platform::test::TempHome home;
    FixtureServer server;
    server.route("GET", "/a", page("white'>a</body></html>"));
    WebScreen screen;
    ASSERT_TRUE(screen.load(server.url("/a")));
    screen.web->reload();
    // The first finish belongs to the load above, so the reload is over only at the second.
    ASSERT_TRUE(screen.delegate->waitFor("finish", 2)) << screen.delegate->joined();
    EXPECT_TRUE(screen.delegate->has("should reload " + server.url("/a")));
    // The reload goes back to the server and is not answered from a cache.
    EXPECT_EQ(server.requests("/a").size(), 2u);
}

// The delegate destroys the web view while that view is still waiting for its answer. The view
// must survive the return from the callback, and a new view in the same screen must still load.
TEST(WebViewNavigation, ADelegateMayLetGoOfTheViewInsideADecision) {
    platform::test::TempHome home;
    FixtureServer server;
    server.route("GET", "/login", Value::dictionary({{"status", 302}, {"headers", Value::dictionary({{"Location", kSuccess}})}}));
    server.route("GET", "/next", page("white'>next</body></html>"));
    WebScreen screen;
    // A weak pointer watches the view without keeping it alive, so expiry shows that no owner is
    // left.
    std::weak_ptr<WebView> gone = screen.web;
    screen.delegate->allow = [&](const std::string& a) {
        if (a.find("login_success.html") == std::string::npos) return true;
        // As the sign-in screen closes itself on its success page.
        screen.web->removeFromSuperview();
        // The superview gave up its share on the line above, so this drops the screen's own.
        // Without both steps the view would live on and the wait below would time out.
        screen.web.reset();
        return false;
    };
    screen.web->loadRequest(server.url("/login"));
    ASSERT_TRUE(platform::test::pumpUntil([&] { return gone.expired(); }, 30)) << screen.delegate->joined();
    // Gives work that was queued before the view went away a chance to run, so a late callback
    // into it would show up here.
    platform::test::pumpMainLoop();
    screen.settle();

    screen.web = std::make_shared<WebView>(Rect(100, 100, 400, 300));
    screen.controller->view()->addSubview(screen.web);
    // The new view starts without a delegate, and the load below relies on the screen's delegate
    // hearing of it.
    screen.web->setDelegate(screen.delegate);
    EXPECT_TRUE(screen.load(server.url("/next")));
}
