/*
 * Opens the share menu as an action sheet, answers it through the test driver and checks what the
 * recording mail launcher and address opener received. A share travels from a ShareItem through
 * SharingKit::showShareMenu to the sheet's buttons, and the answered index decides which sharer
 * runs. Each test puts a view controller on show before it asks for the menu. SharingFixture
 * supplies the recorders and resets SharingKit around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/LanguageHandler.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "support/EnvScope.h"
#include "SharingFixture.h"

using platform::LocalizedStrings;
using platform::services::ShareItem;
using platform::services::SharingKit;
using testsupport::EnvScope;

namespace {

using ShareMenuTest = SharingFixture;

// The about settings' recommendation: the application's text, its logo and the site's address.
std::shared_ptr<ShareItem> recommendation(const std::shared_ptr<platform::ui::Image>& logo) {
    return ShareItem::cardText("Try Alphabet Cards with your child.", logo, "Alphabet Cards", "https://example.org/");
}

}  // namespace

// In a default build the menu offers mail and both share pages; each pick ends in the mail
// program or the browser and moves that sharer to the front, Cancel ends in nothing.
TEST_F(ShareMenuTest, TheRecommendationOffersMailTwitterAndFacebookAndAPickShares) {
    platform::ui::TestDriver driver;
    driver.show(std::make_shared<platform::ui::ViewController>());
    const std::string mail = LocalizedStrings::get("Email"), cancel = LocalizedStrings::get("Cancel");

    // The rounds share one menu state, so their order matters and each button list follows from
    // the picks before it. Pick 0 leaves mail in front; pick 1 takes Twitter, giving Twitter,
    // mail, Facebook; pick 2 then takes Facebook, giving Facebook, Twitter, mail for the last
    // round.
    struct Round {
        std::vector<std::string> buttons;
        int pick;
        size_t mails;
        const char* page;  // the start of the address opened, or nothing
    } rounds[] = {
        {{mail, "Twitter", "Facebook", cancel}, 0, 1, nullptr},
        {{mail, "Twitter", "Facebook", cancel}, 1, 0, "https://twitter.com/intent/tweet?text="},
        {{"Twitter", mail, "Facebook", cancel}, 2, 0, "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.org%2F&quote="},
        {{"Facebook", "Twitter", mail, cancel}, 3, 0, nullptr},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.pick);
        // The recorders accumulate, so both are emptied here to make the counts below belong to
        // this round alone.
        launcher->launched.clear();
        browser.opener->opened.clear();
        SharingKit::showShareMenu(recommendation(picture()));
        ASSERT_TRUE(driver.actionSheetVisible());
        auto sheet = driver.actionSheet();
        EXPECT_EQ(sheet.title, LanguageHandler::manager().stringForKey("SHARE"));
        EXPECT_EQ(sheet.buttons, round.buttons);
        EXPECT_EQ(sheet.cancelButtonIndex, 3);
        ASSERT_TRUE(driver.answerActionSheet(round.pick));
        EXPECT_EQ(launcher->launched.size(), round.mails);
        // This check is fatal because opened[0] is read below whenever a page is expected.
        ASSERT_EQ(browser.opener->opened.size(), round.page ? 1u : 0u);
        if (round.page) {
            EXPECT_EQ(browser.opener->opened[0].rfind(round.page, 0), 0u) << browser.opener->opened[0];
        }
        EXPECT_FALSE(driver.alertVisible());
    }
}

TEST_F(ShareMenuTest, WithBothSharePagesEmptiedOnlyMailIsOffered) {
    // Both overrides must be in place before the menu is built, and they last until the test ends.
    EnvScope twitter("ALPHABET_CARDS_TWITTER_SHARE_URL", "");
    EnvScope facebook("ALPHABET_CARDS_FACEBOOK_SHARE_URL", "");
    platform::ui::TestDriver driver;
    driver.show(std::make_shared<platform::ui::ViewController>());
    SharingKit::showShareMenu(recommendation(picture()));
    ASSERT_TRUE(driver.actionSheetVisible());
    EXPECT_EQ(driver.actionSheet().buttons, (std::vector<std::string>{LocalizedStrings::get("Email"), LocalizedStrings::get("Cancel")}));
    ASSERT_TRUE(driver.answerActionSheet(0));
    EXPECT_EQ(launcher->launched.size(), 1u);
}
