/*
 * Counts uses of the app, launches and returns to the foreground alike, and checks that the rating
 * prompt appears once when the limit is reached and not again for that version. It then points the
 * app at a copied bundle with another version and expects the count to start over. Every alert is
 * answered as soon as it is seen, so each use begins with none on screen. The bundle path is
 * process-wide and is put back at the end.
 */
#include "platform/services/LocalRatePrompt.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"

using namespace platform;
using namespace platform::services;

namespace {
// Uses the prompt once and answers how many alerts it put up.
int use(LocalRatePrompt& prompt, bool launch, bool canPrompt = true) {
    if (launch) prompt.appLaunched(canPrompt);
    else prompt.appEnteredForeground(canPrompt);
    // Runs waiting main-thread work, so an alert raised from there is up before the loop looks for
    // it.
    test::pumpMainLoop();
    int shown = 0;
    while (ui::Alert::isVisible()) {
        ++shown;
        auto alert = ui::Alert::visible();
        EXPECT_EQ(alert.title, LocalizedStrings::get("RATE_APP_TITLE"));
        EXPECT_EQ(alert.message, LocalizedStrings::get("RATE_APP_MESSAGE"));
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{LocalizedStrings::get("RATE_APP_CANCEL"),
                                                           LocalizedStrings::get("RATE_APP_RATE")}));
        // Index 1 is the second label checked above, RATE_APP_RATE. Answering takes the alert
        // down, which is what ends the loop.
        ui::Alert::answer(1);
    }
    return shown;
}
}  // namespace

TEST(LocalRatePrompt, AsksOncePerVersionAfterAFewUses) {
    test::TempHome home;
    LocalRatePrompt prompt;
    // Stops one use short of the limit. Odd uses are launches and even ones returns to the
    // foreground, so both must add to the same count.
    for (int i = 1; i < LocalRatePrompt::kUsesUntilPrompt; ++i) EXPECT_EQ(use(prompt, i % 2 == 1), 0) << "use " << i;
    // This use reaches the limit while prompting is not allowed. The prompt is put off, not lost:
    // the next allowed use shows it.
    EXPECT_EQ(use(prompt, false, false), 0) << "not allowed to prompt now";
    EXPECT_EQ(use(prompt, true), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(use(prompt, i % 2 == 0), 0);

    // A new version counts from the start again and may ask once more.
    test::TempDir bundle;
    // The version is changed in a copy, so the bundle the other tests use keeps its own.
    ASSERT_TRUE(FileUtil::copyRecursive(Paths::bundle() + "/Info.plist", bundle.file("Info.plist")));
    auto info = PropertyList::readFile(bundle.file("Info.plist"));
    ASSERT_TRUE(info);
    info->set("CFBundleVersion", "2.0.0");
    ASSERT_TRUE(PropertyList::writeFile(bundle.file("Info.plist"), *info));
    std::string previous = Paths::bundle();
    ::setenv("ALPHABET_CARDS_BUNDLE", bundle.path().c_str(), 1);
    // The new folder takes effect through these reloads, with Paths first because the bundle's
    // details come from the folder it names.
    Paths::reload();
    Bundle::reload();
    int asked = 0;
    for (int i = 0; i < LocalRatePrompt::kUsesUntilPrompt + 3; ++i) {
        int shown = use(prompt, true);
        // i starts at 0, so i + 1 is the number of the use. Silence is required before the limit;
        // from there on, including three extra uses, the total must come to one alert.
        if (i + 1 < LocalRatePrompt::kUsesUntilPrompt) {
            EXPECT_EQ(shown, 0) << "use " << i + 1;
        }
        asked += shown;
    }
    EXPECT_EQ(asked, 1);
    ::setenv("ALPHABET_CARDS_BUNDLE", previous.c_str(), 1);
    Paths::reload();
    Bundle::reload();
}
