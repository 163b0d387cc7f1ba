/*
 * Runs a table of addresses through UrlOpener with a recording opener in place of the shared one,
 * and checks both what reaches it and what is logged on refusal.
 */
#include "platform/ui/UrlOpener.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Log.h"
#include "support/RecordingServices.h"

using namespace platform;
using namespace platform::ui;

using testsupport::RecordingOpener;

// Only web and mail addresses reach the opener; the system's handler would open files or start
// programs for the others.
TEST(UrlOpener, PassesOnlyWebAndMailAddressesToTheOpener) {
    auto recorder = std::make_shared<RecordingOpener>();
    // The earlier opener is kept and put back at the end, so later tests in the same process do
    // not meet the recorder.
    auto previous = UrlOpener::setShared(recorder);
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.org/page", true},
        {"https://example.org/a?b=c#d", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"mailto:friend@example.org?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://itunes.apple.com/app/id1", false},
        {"x-scheme-handler:run", false},
        {"/home/user/secret.txt", false},
        {"../page.html", false},
        {" https://example.org/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        recorder->opened.clear();
        EXPECT_EQ(UrlOpener::openURL(c.url), c.opens) << c.url;
        // An accepted address must arrive once and unaltered, with its capitals, query and
        // fragment.
        EXPECT_EQ(recorder->opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(log.contains("refused to open an address")) << c.url;
            // Searching for an empty text would match any log, so the check that refused addresses
            // stay out of the log skips it.
            if (*c.url) {
                EXPECT_FALSE(log.contains(c.url)) << c.url;
            }
        }
    }
    UrlOpener::setShared(previous);
}
