// The engine's module: mapped by the first web view and not before; a missing or broken one fails
// the loads of web views, with a log line, and takes nothing else down.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/web/RecordingDelegate.h"
#include "platform/web/internal/WebEngine.h"

using namespace webtest;

namespace {

// Checks when the engine's library enters the process, by searching the text of /proc/self/maps
// for its name, and what a web view does without it. One test goes through the states in a fixed
// order: no web view yet, a missing module, a broken one, then a load that finishes. The order
// matters, because the checks that the engine is not mapped have to come before the step that maps
// it. Each load is followed through a recording delegate, by its failure text or its finish.
bool engineMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return all.find("libQt6WebEngineCore") != std::string::npos;
}

}  // namespace

TEST(WebEngineModule, TheFirstWebViewMapsTheEngineAndAMissingOrBrokenModuleFailsItsLoads) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(dir.file("page.html"), "<html><body>page</body></html>"));
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(dir.file("broken.so"), "not a library"));
    const std::string page = WebView::fileAddress(dir.file("page.html"));
    TestDriver driver;
    auto controller = std::make_shared<ViewController>();
    driver.show(controller);
    EXPECT_FALSE(engineMapped());

    struct Case {
        std::string module;
        std::string logged;
    };
    // The two causes differ only in the log line; the delegate hears the same error for both.
    for (const Case& c : {Case{dir.file("missing.so"), "web engine: the web module libalphabet-cards-web.so was not found"},
                          Case{dir.file("broken.so"), "web engine: the web module could not be loaded"}}) {
        SCOPED_TRACE(c.module);
        WebEngine::setModulePathForTesting(c.module);
        // Opened before the web view is made, so a line logged by its constructor is caught too,
        // and anew for each case, so the first case's line cannot satisfy the second.
        platform::Log::Capture log;
        auto web = std::make_shared<WebView>(Rect(0, 0, 200, 100));
        controller->view()->addSubview(web);
        auto delegate = std::make_shared<RecordingDelegate>();
        web->setDelegate(delegate);
        web->loadRequest(page);
        EXPECT_TRUE(delegate->waitFor("fail -2 The web engine is not available.")) << delegate->joined();
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(web->url(), "");
        (void)driver.render();  // a frame with the page-less view on it
        web->removeFromSuperview();
    }
    EXPECT_FALSE(engineMapped());

    WebEngine::setModulePathForTesting("");
    auto web = std::make_shared<WebView>(Rect(0, 0, 200, 100));
    // Making the view is enough to map the engine: it has no superview and no request yet.
    EXPECT_TRUE(engineMapped());
    controller->view()->addSubview(web);
    auto delegate = std::make_shared<RecordingDelegate>();
    web->setDelegate(delegate);
    web->loadRequest(page);
    EXPECT_TRUE(delegate->waitFor("finish")) << delegate->joined();
    EXPECT_EQ(web->url(), page);
}
