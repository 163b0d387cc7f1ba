// The about screen's link row offscreen: its three buttons and their pictures, the confirmation
// before an address opens, and links that are not set up.
#include <gtest/gtest.h>

#include "InfoTestSupport.h"
#include "info/AboutButton.h"
#include "info/AboutButtonsContainer.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace infotest;
using namespace platform::ui;
using testsupport::EnvScope;

namespace {

// Puts the link row on a driver's window, in English. Members are built in the order they are
// declared and destroyed in reverse, so the home, device globals and opener are ready before the
// row exists and outlast it.
struct Row {
    explicit Row(bool tablet = true) : globals(tablet), driver(DeviceGlobals::idiom(tablet)) {
        setLanguage(1);
        // The width of 474 is three buttons of 158.
        row = std::make_shared<AboutButtonsContainer>(Rect(3, 200, 474, 50));
        driver.window().rootView()->addSubview(row);
    }
    void tap(AboutButton* button) {
        // Taps the button's middle, 25 being half of the row's height of 50. The point is
        // converted to window coordinates: for the site button (79, 25) becomes (3 + 158 + 79, 200
        // + 25), or (240, 225).
        driver.tap(button->convertPointToView({button->bounds().width() / 2, 25}, nullptr));
        driver.advance(0.1);
    }
    // Returned by reference so that a test can clear the list between taps.
    std::vector<std::string>& opened() { return openerScope.opener->opened; }

    platform::test::TempHome home;
    DeviceGlobals globals;
    TestDriver driver;
    testsupport::OpenerScope openerScope;
    std::shared_ptr<AboutButtonsContainer> row;
};

}  // namespace

TEST(AboutButtons, ThreeButtonsShareTheRowEachDrawnFromTheHalvesOfItsType) {
    // Set before the row is built, so the address is there whenever the row reads it. The caption
    // keeps only the host: scheme, port 8443, path and query are dropped.
    EnvScope site("ALPHABET_CARDS_PRODUCT_SITE_URL", "https://www.alphabet-cards.example:8443/about?x=1");
    Row r;
    AboutButton* buttons[] = {r.row->twitterButton(), r.row->siteButton(), r.row->blogButton()};
    const char* captions[] = {"Twitter", "www.alphabet-cards.example", "LiveJournal"};
    // The index doubles as the button's type and its place: 0, 1 and 2 start at x 0, 158 and 316.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AboutButton& b = *buttons[i];
        EXPECT_EQ(b.type(), i);
        EXPECT_EQ(b.frame(), Rect(158 * i, 0, 158, 50));
        EXPECT_EQ(b.caption(), captions[i]);
        EXPECT_EQ(b.button().title(), captions[i]);
        EXPECT_EQ(b.button().titleColor(), Color::black());
        EXPECT_EQ(b.button().titleLabel().font().resolvedFamily(), "PT Sans");
        EXPECT_EQ(b.leftBackground().frame(), Rect(0, 0, 79, 50));
        EXPECT_EQ(b.rightBackground().frame(), Rect(79, 0, 79, 50));
        EXPECT_EQ(b.button().frame(), Rect(0, 0, 158, 50));
        ASSERT_NE(b.leftBackground().image(), nullptr);
        ASSERT_NE(b.rightBackground().image(), nullptr);
    }
    // Round ends outside the row, straight ones where two buttons meet.
    auto picture = [](ImageView& view) { return view.image()->pngData(); };
    // Pictures are compared by their PNG bytes. The left halves of types 1 and 2 both touch a
    // neighbour and so match, as do the right halves of types 0 and 1.
    EXPECT_NE(picture(buttons[0]->leftBackground()), picture(buttons[1]->leftBackground()));
    EXPECT_EQ(picture(buttons[1]->leftBackground()), picture(buttons[2]->leftBackground()));
    EXPECT_EQ(picture(buttons[0]->rightBackground()), picture(buttons[1]->rightBackground()));
    EXPECT_NE(picture(buttons[1]->rightBackground()), picture(buttons[2]->rightBackground()));

    // A frame change lays the halves out again.
    buttons[0]->setFrame(Rect(0, 0, 100, 40));
    // At a width of 100 each half takes 50, and the right one starts where the left one ends.
    EXPECT_EQ(buttons[0]->rightBackground().frame(), Rect(50, 0, 50, 40));
    EXPECT_EQ(buttons[0]->button().frame(), Rect(0, 0, 100, 40));
    // A type of 7 reads back as 3, so the number passed in is not always the number kept.
    EXPECT_EQ(AboutButton(Rect(0, 0, 60, 50), 7).type(), 3);
}

TEST(AboutButtons, TheSitesButtonSaysWebSiteWithoutAnAddress) {
    EnvScope site("ALPHABET_CARDS_PRODUCT_SITE_URL", "");
    Row r;
    EXPECT_EQ(r.row->siteButton()->caption(), "Web site");
    // A scheme other than the web's yields an empty host, and a user name before the @ is left out
    // of it.
    EXPECT_EQ(AboutButtonsContainer::hostOf("ftp://example.org/x"), "");
    EXPECT_EQ(AboutButtonsContainer::hostOf("http://user@example.org"), "example.org");
}

TEST(AboutButtons, EachLinkAsksFirstAndOpensOnlyOnGo) {
    EnvScope twitter("ALPHABET_CARDS_PRODUCT_TWITTER_URL", "https://twitter.example/alphabetcards");
    EnvScope site("ALPHABET_CARDS_PRODUCT_SITE_URL", "https://alphabet-cards.example/");
    EnvScope blog("ALPHABET_CARDS_PRODUCT_BLOG_URL", "https://alphabetcards.livejournal.example/");
    Row r;
    struct Case {
        AboutButton* button;
        const char* message;
        std::vector<std::string> buttons;
        const char* address;
    };
    // Built after the row, which sets the language, because the blog's button titles are looked up
    // in the string table here.
    const Case cases[] = {
        {r.row->twitterButton(), "Open our Twitter page?", {"Cancel", "Go"}, "https://twitter.example/alphabetcards"},
        {r.row->siteButton(), "Open our web site?", {"Cancel", "Go"}, "https://alphabet-cards.example/"},
        {r.row->blogButton(), "Open our LiveJournal blog?",
         {platform::LocalizedStrings::get("CANCEL"), platform::LocalizedStrings::get("GO_TO_WEBSITE")},
         "https://alphabetcards.livejournal.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // One row serves all three links, so the addresses opened for the previous one are dropped
        // first.
        r.opened().clear();
        r.tap(c.button);
        ASSERT_TRUE(r.driver.alertVisible());
        EXPECT_EQ(r.driver.alert().title, "Warning");
        EXPECT_EQ(r.driver.alert().message, c.message);
        EXPECT_EQ(r.driver.alert().buttons, c.buttons);
        // The address waits in pendingURL while the question is on screen. Cancel, answer 0, must
        // clear it without opening anything.
        EXPECT_EQ(r.row->pendingURL(), c.address);
        ASSERT_TRUE(r.driver.answerAlert(0));
        EXPECT_TRUE(r.opened().empty());
        EXPECT_EQ(r.row->pendingURL(), "");

        r.tap(c.button);  // asks again
        ASSERT_TRUE(r.driver.answerAlert(1));
        // The whole list is compared, so a single entry also proves that the cancelled round
        // opened nothing.
        EXPECT_EQ(r.opened(), (std::vector<std::string>{c.address}));
    }
}

TEST(AboutButtons, ALinkWithoutAWebAddressIsNotSetUp) {
    // An empty setting and three schemes other than http and https all end in the same message
    // with a lone OK.
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:team@example.org"}) {
        SCOPED_TRACE(address);
        EnvScope twitter("ALPHABET_CARDS_PRODUCT_TWITTER_URL", address);
        Row r(false);
        platform::Log::Capture log;
        r.tap(r.row->twitterButton());
        ASSERT_TRUE(r.driver.alertVisible());
        EXPECT_EQ(r.driver.alert().message, "This link is not set up in this copy of the application.");
        EXPECT_EQ(r.driver.alert().buttons, (std::vector<std::string>{"OK"}));
        ASSERT_TRUE(r.driver.answerAlert(0));
        EXPECT_TRUE(r.opened().empty());
        // The test *address != 0 is false only for the empty string: a missing address is not
        // logged, while an unusable one gives a line with the setting's name.
        EXPECT_EQ(log.contains("ProductTwitterURL is no web address"), *address != 0);
        // The rejected value itself must stay out of the log. The empty address is skipped because
        // searching for an empty text would prove nothing.
        if (*address) EXPECT_FALSE(log.contains(address));
    }
}
