/*
 * Checks the sharers one by one through SharingKit: which kinds they take, how they are listed,
 * which address a web share opens and what the user is told when it cannot. Items go in by sharer
 * class name, and results are read from the fixture's recording opener, from the visible alert or
 * from the user defaults. Tests that share to a page first point the settings at local templates
 * through environment variables. Alerts are looked for with alertShown(), which runs pending
 * main-thread work before it answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/FacebookSharer.h"
#include "sharing/MailSharer.h"
#include "sharing/TwitterSharer.h"
#include "support/EnvScope.h"
#include "vkontakte/VKontakteSharer.h"
#include "SharingFixture.h"

using platform::services::ShareItem;
using platform::services::SharingKit;
using testsupport::EnvScope;
using testsupport::queryValue;
using Names = std::vector<std::string>;

namespace {

// The sharer replaces {text} and {url} with escaped values. The fixed via=test after the text
// shows whether a value has spilled out of its own parameter.
constexpr const char* kTwitterPage = "http://127.0.0.1:9/tweet?text={text}&via=test";
constexpr const char* kFacebookPage = "http://127.0.0.1:9/share?u={url}&quote={text}";

// Share pages on this machine for the lifetime of the object (nothing serves them: the opener
// only records).
struct LocalPages {
    EnvScope twitter{"ALPHABET_CARDS_TWITTER_SHARE_URL", kTwitterPage};
    EnvScope facebook{"ALPHABET_CARDS_FACEBOOK_SHARE_URL", kFacebookPage};
};

using SharersTest = SharingFixture;

}  // namespace

TEST_F(SharersTest, WhichKindsEachSharerTakes) {
    // The position in kinds is the kind number, so the mail row reads as kinds 2 to 5 and the
    // three others as kinds 1, 2 and 5.
    struct Case {
        const char* name;
        std::vector<bool> kinds;  // 0 to 6
    } cases[] = {
        {MailSharer::kClassName, {false, false, true, true, true, true, false}},
        {TwitterSharer::kClassName, {false, true, true, false, false, true, false}},
        {FacebookSharer::kClassName, {false, true, true, false, false, true, false}},
        {VKontakteSharer::kClassName, {false, true, true, false, false, true, false}},
    };
    for (const auto& c : cases) {
        auto sharer = SharingKit::sharerNamed(c.name);
        ASSERT_TRUE(sharer) << c.name;
        EXPECT_EQ(sharer->className(), c.name);
        for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(sharer->canShareType(kind), c.kinds[kind]) << c.name << " kind " << kind;
    }
}

// Asking for the favourites also stores the list in the user defaults, so each answer is compared
// with the stored value too.
TEST_F(SharersTest, CardFavouritesComeFromTheDefaultTableLessTheExcluded) {
    auto& defaults = platform::UserDefaults::standard();
    const std::string key = "SharingKitFavorites5";
    const Names all{"MailSharer", "TwitterSharer", "FacebookSharer", "VKontakteSharer"};
    EXPECT_EQ(SharingKit::favoriteSharersForType(ShareItem::Card), all);
    EXPECT_EQ(defaults.objectForKey(key), platform::Value(platform::Array(all.begin(), all.end())));

    // A list is already stored at this point. The exclusion must still take effect on the next
    // call, both in the answer and in what is stored, with the remaining order unchanged.
    defaults.setObject("SharingKitExcluded", platform::Value::array({"TwitterSharer"}));
    const Names less{"MailSharer", "FacebookSharer", "VKontakteSharer"};
    EXPECT_EQ(SharingKit::favoriteSharersForType(ShareItem::Card), less);
    EXPECT_EQ(defaults.objectForKey(key), platform::Value(platform::Array(less.begin(), less.end())));

    // No sharer in the kinds table takes kind 0, so the list is empty rather than a fallback to
    // the full one.
    EXPECT_EQ(SharingKit::favoriteSharersForType(0), Names{});
    EXPECT_EQ(SharingKit::favoriteSharersForType(ShareItem::File), Names{"MailSharer"});
}

TEST_F(SharersTest, TheWebSharersHaveNoSession) {
    for (const char* name : {TwitterSharer::kClassName, FacebookSharer::kClassName}) {
        EXPECT_FALSE(SharingKit::isServiceAuthorized(name)) << name;
        // Logging out of a service without a session must be harmless; the test only requires that
        // the call returns.
        SharingKit::logout(name);
        EXPECT_FALSE(SharingKit::sharerNamed(name)->requiresAuthentication()) << name;
    }
}

TEST_F(SharersTest, TheDefaultSharePagesAreTheServicesOwnOverHttps) {
    for (const char* key : {TwitterSharer::kSettingKey, FacebookSharer::kSettingKey}) {
        // The variable is removed for this pass so that a value set in the developer's shell
        // cannot stand in for the built-in default.
        EnvScope unset(platform::BuildSettings::environmentName(key), std::nullopt);
        std::string page = platform::BuildSettings::get(key);
        EXPECT_EQ(page.rfind("https://", 0), 0u) << key;
        EXPECT_NE(page.find("{text}"), std::string::npos) << key;
    }
    EXPECT_EQ(platform::BuildSettings::environmentName(TwitterSharer::kSettingKey), "ALPHABET_CARDS_TWITTER_SHARE_URL");
    EXPECT_EQ(platform::BuildSettings::environmentName(FacebookSharer::kSettingKey), "ALPHABET_CARDS_FACEBOOK_SHARE_URL");
}

TEST_F(SharersTest, ACardOpensTheSharePagesWithEscapedValues) {
    LocalPages pages;
    // The characters are chosen to break an unescaped query: & would end the parameter, # would
    // start the fragment, + would be read as a space and % as the start of an escape. The Cyrillic
    // letters and curly quotes add multi-byte UTF-8.
    const std::string text = "Ёж & кот: #азбука + 100% “fun”?";
    const std::string url = "https://example.org/cards/ёж?set=0&card=7#top";
    auto card = ShareItem::cardText(text, picture(), "Ёж", url);

    ASSERT_TRUE(SharingKit::shareItem(TwitterSharer::kClassName, card));
    ASSERT_EQ(browser.opener->opened.size(), 1u);
    const std::string tweet = browser.opener->opened[0];
    EXPECT_EQ(tweet.rfind("http://127.0.0.1:9/tweet?text=", 0), 0u) << tweet;
    // The Twitter template has no {url}, so the address is expected inside the text, after one
    // space.
    EXPECT_EQ(queryValue(tweet, "text"), text + " " + url);
    EXPECT_EQ(queryValue(tweet, "via"), "test") << "the value cannot end its own parameter";
    // The sharer leaves the composed status on the item itself. The same card goes to Facebook
    // next, where the quote must still be the bare text without the address.
    EXPECT_EQ(card->customValue("status"), text + " " + url);

    ASSERT_TRUE(SharingKit::shareItem(FacebookSharer::kClassName, card));
    // The opener keeps both addresses, so the Facebook page is the second entry, at index 1.
    ASSERT_EQ(browser.opener->opened.size(), 2u);
    EXPECT_EQ(queryValue(browser.opener->opened[1], "u"), url);
    EXPECT_EQ(queryValue(browser.opener->opened[1], "quote"), text);
    EXPECT_FALSE(alertShown());
    EXPECT_FALSE(SharingKit::isActivityShown());
}

TEST_F(SharersTest, WebSharersOfOtherKinds) {
    LocalPages pages;
    auto text = std::make_shared<ShareItem>();
    text->kind = ShareItem::Text;
    text->text = "just words";
    SharingKit::shareItem(TwitterSharer::kClassName, text);
    ASSERT_EQ(browser.opener->opened.size(), 1u);
    EXPECT_EQ(queryValue(browser.opener->opened[0], "text"), "just words");

    SharingKit::shareItem(FacebookSharer::kClassName, text);
    // The count is still the one from the Twitter share above; a second entry would mean that
    // Facebook had opened a page.
    EXPECT_EQ(browser.opener->opened.size(), 1u) << "Facebook does nothing for a text";
    EXPECT_FALSE(alertShown());
}

TEST_F(SharersTest, AnEmptiedSettingLeavesTheSharerOut) {
    EnvScope twitter("ALPHABET_CARDS_TWITTER_SHARE_URL", "");
    EnvScope facebook("ALPHABET_CARDS_FACEBOOK_SHARE_URL", "");
    auto card = ShareItem::cardText("text", picture(), "title", "https://example.org/c");
    // VKontakteSharer is absent here although it is among the card favourites, so the menu list is
    // narrower than the favourites list.
    EXPECT_EQ(SharingKit::menuSharers(*card), Names{"MailSharer"});

    // Naming the sharer directly bypasses the menu, so shareItem has to refuse by itself: it
    // answers false and raises an alert with the service's name.
    EXPECT_FALSE(SharingKit::shareItem(TwitterSharer::kClassName, card));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(platform::ui::Alert::visible().message,
              SharingKit::localizedFormat("Sharing to %@ is not set up in this copy.", "Twitter"));
    EXPECT_TRUE(browser.opener->opened.empty());
}

TEST_F(SharersTest, AWebShareNeedsAConnectionAndIsNeverQueued) {
    LocalPages pages;
    // This replaces the Wi-Fi status set by the fixture, whose TearDown ends the simulation.
    platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::NotReachable);
    SharingKit::shareItem(TwitterSharer::kClassName, ShareItem::cardText("text", picture(), "title", "https://example.org/c"));
    EXPECT_TRUE(browser.opener->opened.empty());
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(platform::ui::Alert::visible().message, SharingKit::localizedFormat("You must be online to share to %@.", "Twitter"));
    // No queue file may appear, since a web share made offline is dropped after the alert and not
    // kept for later.
    EXPECT_FALSE(platform::FileUtil::exists(SharingKit::offlineQueuePath()));
}

TEST_F(SharersTest, APageTheBrowserRefusesIsAFailure) {
    LocalPages pages;
    // The opener now reports failure for the address it is given, which the sharer has to turn
    // into an alert.
    browser.opener->answer = false;
    SharingKit::shareItem(FacebookSharer::kClassName, ShareItem::cardText("text", picture(), "title", "https://example.org/c"));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(platform::ui::Alert::visible().message, platform::LocalizedStrings::get("The share page could not be opened."));
}
