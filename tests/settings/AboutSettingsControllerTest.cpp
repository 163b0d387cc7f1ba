// The about settings: the entries and the five-star accessory at both scales, the screens they
// open, the recommendation (offline, the share menu, the item in either language) and the rate
// alert with a recording address opener.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "feedback/FeedbackController.h"
#include "feedback/FeedbackInterfaceClasses.h"
#include "info/DevelopersController.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/net/Reachability.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "settings/AboutSettingsController.h"
#include "sharing/Sharers.h"
#include "support/EnvScope.h"
#include "support/RecordingServices.h"

using namespace settings_screens_test;
using platform::net::Reachability;
using platform::services::SharingKit;
using testsupport::EnvScope;

namespace {

// Drives the about settings screen as a user would, with taps on its rows, and checks the screens,
// alerts and share menu that follow. The fixture pushes the screen on a navigation controller, and
// the tests set the outside conditions through process-wide switches: environment variables for
// the store and site addresses, a simulated network status and the language. A test sets the
// conditions it needs before it opens the screen or asks for the recommendation. Addresses the
// screen opens go to a recording opener, so the tests can compare them, and TearDown undoes the
// network simulation and the sharing state.
constexpr const char* kStoreEnv = "ALPHABET_CARDS_STORE_PAGE_URL";
constexpr const char* kSiteEnv = "ALPHABET_CARDS_PRODUCT_SITE_URL";

class AboutSettingsControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<AboutSettingsController> screen;
    // GoogleTest builds a new fixture object for each test, so this scope begins before SetUp and
    // ends after TearDown.
    testsupport::OpenerScope opener;

    void SetUp() override {
        SettingsScreenFixture::SetUp();
        FeedbackInterfaceClasses::registerAll();
        Sharers::registerAll();
    }
    void TearDown() override {
        // Cancels until no action sheet takes the answer, so a test may end with the share menu
        // still open. It needs the driver, so it runs before the base class's TearDown.
        while (driver->answerActionSheet(driver->actionSheet().cancelButtonIndex)) {
        }
        // The simulated status and the sharing state are set through static calls and belong to no
        // fixture object; left in place they would reach the next test.
        Reachability::endSimulationForTesting();
        SharingKit::resetForTesting();
        SettingsScreenFixture::TearDown();
    }
    // The screen is null until this has run, so table() and rateAndAnswer() may be used only after
    // it.
    void open() {
        screen = std::make_shared<AboutSettingsController>();
        push(screen);
    }
    TableView& table() { return *screen->tableView(); }
    ViewController* top() { return navigation->topViewController(); }
    // Taps the rate entry and answers its alert.
    void rateAndAnswer(int button) {
        tapRow(table(), {AboutSettingsController::kRate, 0});
        ASSERT_TRUE(driver->alertVisible());
        EXPECT_EQ(driver->alert().title, text("WARNING"));
        EXPECT_EQ(driver->alert().message, text("APPSTORE_REDIRECT"));
        // The order gives the meaning of the index passed in: 0 cancels, 1 goes on to the store. A
        // failed ASSERT in this helper leaves only the helper; the calling test runs on.
        EXPECT_EQ(driver->alert().buttons, (std::vector<std::string>{text("CANCEL"), text("GO")}));
        ASSERT_TRUE(driver->answerAlert(button));
        settle();
    }
};

TEST_F(AboutSettingsControllerTest, FiveEntriesWithTheirTextsAndTheStarsOnTheLast) {
    open();
    EXPECT_EQ(screen->title(), text("MENU_TITLE_5"));
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 1, 1, 1, 1}));
    // In section order: each entry is the single row of its own section, so the index here is also
    // the section number.
    const char* keys[] = {"DESCRIPTION", "FEEDBACK", "DEVELOPERS", "TELL_A_FRIEND", "RATE_PELKORA"};
    for (int section = 0; section < 5; ++section) {
        SCOPED_TRACE(keys[section]);
        auto cell = table().cellForRowAtIndexPath({section, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel().text(), text(keys[section]));
        EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::Blue);
        // The stars are an accessory view and take the place of the arrow; a row has one or the
        // other.
        const bool stars = section == AboutSettingsController::kRate;
        EXPECT_EQ(bool(cell->accessoryView()), stars);
        EXPECT_EQ(cell->accessoryType(),
                  stars ? TableViewCellAccessoryType::None : TableViewCellAccessoryType::DisclosureIndicator);
    }
}

TEST_F(AboutSettingsControllerTest, TheStarsTakeTheDoubleFileAtScaleTwoOnlyAndKeepTheirSizeInPoints) {
    struct Case {
        bool tablet;
        double scale;
        const char* name;
        int pixelWidth;
    };
    // The size in points is pixels divided by scale: 100 / 1 and 200 / 2 both give the 100 point
    // width checked below.
    for (const Case& c : {Case{false, 1, "5stars.png", 100}, Case{false, 2, "5stars@2x.png", 200},
                          Case{true, 1, "5stars.png", 100}}) {
        SCOPED_TRACE(c.name + std::string(c.tablet ? " tablet" : " phone"));
        // The name and the view come from static functions that are given no scale, so the window
        // with the wanted scale has to exist before they are called.
        makeWindow(c.tablet, c.scale);
        EXPECT_EQ(AboutSettingsController::fiveStarsName(), c.name);
        auto stars = AboutSettingsController::fiveStarsView();
        ASSERT_TRUE(stars->image());
        EXPECT_EQ(stars->image()->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(stars->frame(), Rect(0, 0, 100, 20));
    }
}

TEST_F(AboutSettingsControllerTest, TheFeedbackAndDevelopersEntriesPushTheirScreens) {
    open();
    tapRow(table(), {AboutSettingsController::kFeedback, 0});
    EXPECT_TRUE(dynamic_cast<FeedbackController*>(top()));
    // Uncovers the about table again; the next tap needs it on screen.
    navigation->popViewController(false);
    settle();
    tapRow(table(), {AboutSettingsController::kDevelopers, 0});
    EXPECT_TRUE(dynamic_cast<DevelopersController*>(top()));
}

TEST_F(AboutSettingsControllerTest, OfflineTheRecommendationOnlySaysSo) {
    Reachability::simulateStatusForTesting(Reachability::NotReachable);
    open();
    tapRow(table(), {AboutSettingsController::kTellAFriend, 0});
    ASSERT_TRUE(driver->alertVisible());
    EXPECT_EQ(driver->alert().title, text("NO_CONNECTION"));
    EXPECT_EQ(driver->alert().message, text("NO_CONNECTION_FULL"));
    EXPECT_EQ(driver->alert().buttons, std::vector<std::string>{text("OK")});
    EXPECT_FALSE(driver->actionSheetVisible());
}

TEST_F(AboutSettingsControllerTest, OnlineTheShareMenuOffersTheRecommendation) {
    Reachability::simulateStatusForTesting(Reachability::ReachableViaWiFi);
    open();
    tapRow(table(), {AboutSettingsController::kTellAFriend, 0});
    EXPECT_FALSE(driver->alertVisible());
    ASSERT_TRUE(driver->actionSheetVisible());
    EXPECT_EQ(driver->actionSheet().title, SharingKit::menuTitle());
    // One button for each sharer that fits the item, plus the cancel button: three sharers would
    // make four buttons.
    EXPECT_EQ(driver->actionSheet().buttons.size(),
              SharingKit::menuSharers(*AboutSettingsController::recommendation()).size() + 1);
}

TEST_F(AboutSettingsControllerTest, TheRecommendationIsACardOfTheLetterTheLanguagesLogoAndTheSite) {
    struct Case {
        int language;
        const char* logo;
        std::optional<std::string> site;
        std::string url;
    };
    // The second case also leaves the site unconfigured, and the item is still complete apart from
    // its address.
    for (const Case& c : {Case{0, "logo_rus.png", "https://cards.example.org/", "https://cards.example.org/"},
                          Case{1, "logo_eng.png", std::nullopt, ""}}) {
        SCOPED_TRACE(c.logo);
        EnvScope site(kSiteEnv, c.site);
        // Set before both recommendation() and the text() calls below, so that the two sides are
        // compared in the same language.
        LanguageHandler::manager().setLanguage(c.language);
        auto item = AboutSettingsController::recommendation();
        EXPECT_EQ(item->kind, platform::services::ShareItem::Card);
        EXPECT_EQ(item->text, text("LETTER_BODY"));
        EXPECT_EQ(item->title, text("LETTER_TITLE"));
        ASSERT_TRUE(item->image);
        // Compares pointers, not pixels: it holds because asking for the same name again gives the
        // same image object.
        EXPECT_EQ(item->image, Image::named(c.logo));
        EXPECT_EQ(item->url, c.url);
    }
}

TEST_F(AboutSettingsControllerTest, RatingCancelledOpensNothing) {
    // A store page is configured here, so an empty list of opened addresses can only come from the
    // cancel.
    EnvScope store(kStoreEnv, "https://store.example.org/app/id42");
    open();
    rateAndAnswer(0);
    EXPECT_TRUE(opener.opener->opened.empty());
    EXPECT_FALSE(driver->alertVisible());
    EXPECT_EQ(top(), screen.get());
}

TEST_F(AboutSettingsControllerTest, GoOpensTheConfiguredStorePage) {
    EnvScope store(kStoreEnv, "https://store.example.org/app/id42");
    open();
    rateAndAnswer(1);
    EXPECT_EQ(opener.opener->opened, std::vector<std::string>{"https://store.example.org/app/id42"});
    EXPECT_FALSE(driver->alertVisible());
}

TEST_F(AboutSettingsControllerTest, GoWithoutAStorePageSaysItIsNotSetUp) {
    EnvScope store(kStoreEnv, std::nullopt);
    open();
    rateAndAnswer(1);
    EXPECT_TRUE(opener.opener->opened.empty());
    // rateAndAnswer() has already answered the question, so the alert visible now is a second one,
    // raised by that answer.
    ASSERT_TRUE(driver->alertVisible());
    EXPECT_EQ(driver->alert().message, text("LINK_NOT_SET_UP"));
}

}  // namespace
