/*
 * Follows items from the choice of a service to sending, with fake services and a simulated
 * network. A test registers sharers by name, shares an item and then looks at what reached the
 * fake, the stored favourites, the offline queue file and the visible alert. Items shared offline
 * wait in a property list file until a flush finds the network back. SharingKit, the alerts and
 * the simulated status belong to the whole process, so the fixture resets them around each test,
 * while the files go to a temporary home.
 */
#include "platform/services/SharingKit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/services/SharingHud.h"

using namespace platform;
using namespace platform::services;

namespace {

// What a fake service allows and what reached it.
struct Service {
    bool available = true;
    // Separate from signedIn: a service that needs no sign-in is sent to even while signedIn is
    // false.
    bool needsSignIn = false;
    bool signedIn = false;
    bool queueable = true;
    int prompts = 0;
    std::vector<std::shared_ptr<ShareItem>> sent;
};

// Answers the base class's questions from the Service it refers to, so a test can change the
// service even after a sharer exists. The Service must outlive the sharer.
class FakeSharer : public Sharer {
public:
    FakeSharer(std::string name, Service& service) : name_(std::move(name)), service_(service) {}
    std::string className() const override { return name_; }
    std::string sharerTitle() const override { return "Title of " + name_; }
    bool canShareText() const override { return true; }
    bool canShareCard() const override { return true; }
    bool canShare() const override { return service_.available; }
    bool requiresAuthentication() const override { return service_.needsSignIn; }
    bool canShareOffline() const override { return service_.queueable; }
    bool isAuthorized() override { return service_.signedIn; }
    // Only counts the request. Nobody signs in until the test sets signedIn itself.
    void promptAuthorization() override { ++service_.prompts; }
    // Records the item and makes none of the sendDid reports; the tests that need those call them
    // by hand.
    bool send() override {
        service_.sent.push_back(item());
        return true;
    }

private:
    std::string name_;
    Service& service_;
};

// The default sides differ, so a swap of width and height would show after a trip through the
// queue file.
std::shared_ptr<ui::Image> picture(int width = 40, int height = 30) {
    ui::Bitmap bitmap(width, height);
    ui::Canvas(bitmap).fill(ui::Rect(0, 0, width, height), ui::Color::rgb255(200, 40, 40));
    return bitmap.makeImage();
}

std::shared_ptr<ShareItem> textItem(const std::string& text) {
    auto item = std::make_shared<ShareItem>();
    item->kind = ShareItem::Text;
    item->text = text;
    return item;
}

class SharingKitTest : public ::testing::Test {
protected:
    // Drops what earlier tests registered, then simulates Wi-Fi so that shares go out whatever
    // network the machine has.
    void SetUp() override {
        SharingKit::resetForTesting();
        net::Reachability::simulateStatusForTesting(net::Reachability::ReachableViaWiFi);
    }
    // pendingAlert runs waiting main-thread work on every pass, so an alert raised late is
    // answered here too and does not turn up in the next test.
    void TearDown() override {
        net::Reachability::endSimulationForTesting();
        while (pendingAlert()) ui::Alert::answer(0);
        SharingKit::resetForTesting();
    }

    // References to map elements stay valid when others are added, so the one held by the factory
    // remains good. Each sharer made for a name shares that name's Service, and adding the name
    // again after a reset returns the same Service with its record intact.
    Service& add(const std::string& name) {
        Service& service = services_[name];
        SharingKit::registerSharer(name, [name, &service] { return std::make_shared<FakeSharer>(name, service); });
        return service;
    }
    static bool pendingAlert() {
        MainThread::runPending();
        return ui::Alert::isVisible();
    }
    // Reads the user defaults directly, under a key that ends in the kind's number, to show what
    // was really saved. With nothing saved the list is empty.
    static std::vector<std::string> stored(int kind) {
        std::vector<std::string> names;
        for (const auto& name : UserDefaults::standard().objectForKey("SharingKitFavorites" + std::to_string(kind)).asArray())
            names.push_back(name.asString());
        return names;
    }

    // As a member it exists before SetUp runs and lasts until after TearDown.
    test::TempHome home_;
    std::map<std::string, Service> services_;
};

using Names = std::vector<std::string>;

TEST(ShareItem, ValidityByKind) {
    auto card = [] { return ShareItem::cardText("text", picture(), "title", "https://example.org/card"); };
    // Each case begins with a new valid card and alters what its name says. A card needs text,
    // picture and address but no title, while the other kinds need just their own field. Kinds 0
    // and 6 are refused although all the card's fields are filled.
    struct Case {
        const char* name;
        std::function<void(ShareItem&)> change;
        bool valid;
    } cases[] = {
        {"a card", [](ShareItem&) {}, true},
        {"a card without a title", [](ShareItem& i) { i.title.clear(); }, true},
        {"a card without a text", [](ShareItem& i) { i.text.clear(); }, false},
        {"a card without a picture", [](ShareItem& i) { i.image.reset(); }, false},
        {"a card without an address", [](ShareItem& i) { i.url.clear(); }, false},
        {"an address", [](ShareItem& i) { i.kind = ShareItem::URL; }, true},
        {"an address without one", [](ShareItem& i) { i.kind = ShareItem::URL; i.url.clear(); }, false},
        {"a text", [](ShareItem& i) { i.kind = ShareItem::Text; }, true},
        {"a text without one", [](ShareItem& i) { i.kind = ShareItem::Text; i.text.clear(); }, false},
        {"a picture", [](ShareItem& i) { i.kind = ShareItem::Image; }, true},
        {"a picture without one", [](ShareItem& i) { i.kind = ShareItem::Image; i.image.reset(); }, false},
        {"a file without data", [](ShareItem& i) { i.kind = ShareItem::File; }, false},
        {"a file", [](ShareItem& i) { i.kind = ShareItem::File; i.data = "%PDF"; }, true},
        {"kind 0", [](ShareItem& i) { i.kind = 0; }, false},
        {"kind 6", [](ShareItem& i) { i.kind = 6; }, false},
    };
    for (const auto& c : cases) {
        auto item = card();
        c.change(*item);
        EXPECT_EQ(item->isValid(), c.valid) << c.name;
    }
    EXPECT_EQ(card()->kind, ShareItem::Card);
}

TEST(ShareItem, BareFileName) {
    ShareItem item;
    // Only the last path component is kept, so "../../etc/passwd" gives "passwd" and a name cannot
    // lead out of its folder. ".." names no file and gives an empty string.
    for (auto [given, bare] : std::vector<std::pair<std::string, std::string>>{
             {"notes.pdf", "notes.pdf"}, {"../../etc/passwd", "passwd"}, {"/tmp/x.jpg", "x.jpg"}, {"dir/..", ""}, {"", ""}}) {
        item.fileName = given;
        EXPECT_EQ(item.bareFileName(), bare) << given;
    }
}

TEST_F(SharingKitTest, ASharePutsTheSharerFirstAndKeepsFive) {
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) add(name);
    SharingKit::setDefaultFavorites({{ShareItem::Text, {"A", "B", "C"}}});

    // From the defaults A, B, C, sharing through C gives C, A, B: the sharer used moves to the
    // front and the others keep their order.
    EXPECT_TRUE(SharingKit::shareItem("C", textItem("one")));
    EXPECT_EQ(stored(ShareItem::Text), (Names{"C", "A", "B"}));
    EXPECT_TRUE(SharingKit::shareItem("C", textItem("again")));
    EXPECT_EQ(stored(ShareItem::Text), (Names{"C", "A", "B"}));
    // Each one goes in front: D C A B, then E D C A B, which makes five, and then F pushes B off
    // the end.
    for (const char* name : {"D", "E", "F"}) SharingKit::shareItem(name, textItem("x"));
    EXPECT_EQ(SharingKit::favoriteSharersForType(ShareItem::Text), (Names{"F", "E", "D", "C", "A"}));
    EXPECT_EQ(services_["C"].sent.size(), 2u);
    EXPECT_TRUE(stored(ShareItem::Card).empty()) << "other kinds are untouched";
    EXPECT_FALSE(pendingAlert());
}

TEST_F(SharingKitTest, ASharerThatIsNotSetUpShowsTheAlertAndIsNotRecorded) {
    Service& off = add("Off");
    off.available = false;
    // The defaults name a sharer that is registered but unavailable and one that was never
    // registered; the menu must leave out both.
    SharingKit::setDefaultFavorites({{ShareItem::Text, {"Off", "Unknown"}}});

    EXPECT_FALSE(SharingKit::shareItem("Off", textItem("x")));
    ASSERT_TRUE(pendingAlert());
    // The placeholder is filled with the sharer's title, not the name it is registered under.
    EXPECT_EQ(ui::Alert::visible().message, SharingKit::localizedFormat("Sharing to %@ is not set up in this copy.", "Title of Off"));
    EXPECT_TRUE(off.sent.empty());
    // A refused share does not count as a use, so no favourites are saved.
    EXPECT_TRUE(stored(ShareItem::Text).empty());
    EXPECT_TRUE(SharingKit::menuSharers(*textItem("x")).empty()) << "nor offered, and an unknown name is skipped";
    EXPECT_FALSE(SharingKit::shareItem("Unknown", textItem("x")));
}

TEST_F(SharingKitTest, AnItemLackingWhatItsKindNeedsFailsWithTheGenericText) {
    Service& service = add("A");
    // The answer is true although nothing is sent, because the sharer exists and is available. The
    // missing picture is reported by the alert alone.
    EXPECT_TRUE(SharingKit::shareItem("A", ShareItem::cardText("text", nullptr, "title", "https://example.org")));
    EXPECT_TRUE(service.sent.empty());
    ASSERT_TRUE(pendingAlert());
    EXPECT_EQ(ui::Alert::visible().title, LocalizedStrings::get("Error"));
    EXPECT_EQ(ui::Alert::visible().message, LocalizedStrings::get("There was an error while sharing."));
}

TEST_F(SharingKitTest, ASignedOutSharerAsksForASignInAndWaits) {
    Service& service = add("A");
    service.needsSignIn = true;
    // The sharer is fetched by name and driven by hand because the test needs its pending action,
    // which shareItem does not give back.
    auto sharer = SharingKit::sharerNamed("A");
    sharer->setItem(textItem("x"));
    sharer->share();
    EXPECT_EQ(service.prompts, 1);
    EXPECT_EQ(sharer->pendingAction(), Sharer::ShareAgainWhenAuthorized);
    EXPECT_TRUE(service.sent.empty());

    // Setting the flag sends nothing by itself. The only item to arrive is "y", shared after the
    // sign-in.
    service.signedIn = true;
    EXPECT_TRUE(SharingKit::isServiceAuthorized("A"));
    EXPECT_FALSE(SharingKit::isServiceAuthorized("Unknown"));
    SharingKit::shareItem("A", textItem("y"));
    ASSERT_EQ(service.sent.size(), 1u);
    EXPECT_EQ(service.sent[0]->text, "y");
}

TEST_F(SharingKitTest, OfflineAnItemWaitsInTheQueueOrTheUserIsTold) {
    Service& queued = add("Queued");
    Service& online = add("OnlineOnly");
    online.queueable = false;
    net::Reachability::simulateStatusForTesting(net::Reachability::NotReachable);

    // This service allows offline sharing, so the item goes into the queue and the alert promises
    // to send it later.
    SharingKit::shareItem("Queued", textItem("later"));
    ASSERT_TRUE(pendingAlert());
    EXPECT_EQ(ui::Alert::visible().message,
              LocalizedStrings::get("You are offline. It will be shared the next time the application starts online."));
    // Answered before the next share so that the alert checked then is the new one.
    ui::Alert::answer(0);
    SharingKit::shareItem("OnlineOnly", textItem("now or never"));
    ASSERT_TRUE(pendingAlert());
    EXPECT_EQ(ui::Alert::visible().message, SharingKit::localizedFormat("You must be online to share to %@.", "Title of OnlineOnly"));
    EXPECT_TRUE(queued.sent.empty());
    EXPECT_TRUE(online.sent.empty());

    auto entries = PropertyList::readFile(SharingKit::offlineQueuePath());
    ASSERT_TRUE(entries);
    // One entry, for "Queued": the item that could not wait left nothing in the file.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0)["sharer"].asString(), "Queued");
}

TEST_F(SharingKitTest, TheQueueSurvivesARestartAndAnOnlineFlushSendsEachItemOnce) {
    net::Reachability::simulateStatusForTesting(net::Reachability::NotReachable);
    add("A");
    // The picture and the custom value make the checks below cover more than plain text after the
    // trip through the file.
    auto card = ShareItem::cardText("a card", picture(40, 30), "title", "https://example.org/c");
    card->setCustomValue("status", "kept");
    ASSERT_TRUE(SharingKit::addToOfflineQueue(*card, "A"));
    ASSERT_TRUE(SharingKit::addToOfflineQueue(*textItem("a text"), "A"));

    // A later start: the kit knows nothing but the file.
    SharingKit::resetForTesting();
    // The reset also dropped the registration. Without this the online flush would take "A" for an
    // unknown sharer and drop its items.
    Service& a = add("A");
    SharingKit::flushOfflineQueue();
    EXPECT_TRUE(a.sent.empty()) << "offline, the queue stays";
    EXPECT_TRUE(FileUtil::exists(SharingKit::offlineQueuePath()));

    net::Reachability::simulateStatusForTesting(net::Reachability::ReachableViaWiFi);
    SharingKit::flushOfflineQueue();
    // The first flush sends both items and removes the file, so the second must find nothing and
    // the count stays at two.
    SharingKit::flushOfflineQueue();
    ASSERT_EQ(a.sent.size(), 2u);
    // Items go out in the order they were queued, the card first and the text second.
    const ShareItem& sentCard = *a.sent[0];
    EXPECT_EQ(sentCard.kind, ShareItem::Card);
    EXPECT_EQ(sentCard.text, "a card");
    EXPECT_EQ(sentCard.url, "https://example.org/c");
    ASSERT_TRUE(sentCard.image);
    EXPECT_EQ(sentCard.image->pixelWidth(), 40);
    EXPECT_EQ(sentCard.image->pixelHeight(), 30);
    EXPECT_EQ(sentCard.customValue("status"), "kept");
    EXPECT_EQ(a.sent[1]->text, "a text");
    EXPECT_FALSE(FileUtil::exists(SharingKit::offlineQueuePath()));
}

TEST_F(SharingKitTest, AFlushDropsTheItemsOfSignedOutAndUnknownSharers) {
    Service& signedOut = add("SignedOut");
    signedOut.needsSignIn = true;
    Service& signedIn = add("SignedIn");
    signedIn.needsSignIn = signedIn.signedIn = true;
    // Each item's text is the name of its sharer. "Gone" is queued without ever being registered.
    for (const char* name : {"SignedOut", "SignedIn", "Gone"}) ASSERT_TRUE(SharingKit::addToOfflineQueue(*textItem(name), name));

    Log::Capture log;
    SharingKit::flushOfflineQueue();
    EXPECT_TRUE(signedOut.sent.empty());
    ASSERT_EQ(signedIn.sent.size(), 1u);
    EXPECT_TRUE(log.contains("signed out of SignedOut"));
    EXPECT_TRUE(log.contains("unknown sharer Gone"));
    // Dropped items are not kept for another try: the file goes whatever became of its three
    // entries.
    EXPECT_FALSE(FileUtil::exists(SharingKit::offlineQueuePath()));
}

TEST_F(SharingKitTest, ADamagedQueueIsLoggedAndRemoved) {
    Service& a = add("A");
    // The test writes the queue file itself, so it has to make the folder first.
    ASSERT_TRUE(FileUtil::createDirectories(home_.caches()));
    // The first text is no property list at all. The second is a well-formed one, but holds a
    // dictionary where the list of entries belongs.
    for (const char* damaged : {"not a property list", "<plist version=\"1.0\"><dict/></plist>"}) {
        ASSERT_TRUE(FileUtil::writeFileAtomically(SharingKit::offlineQueuePath(), damaged));
        // A new capture on each pass, so the second case cannot pass on the first one's message.
        Log::Capture log;
        SharingKit::flushOfflineQueue();
        EXPECT_TRUE(log.contains("damaged")) << damaged;
        EXPECT_FALSE(FileUtil::exists(SharingKit::offlineQueuePath()));
    }
    // A damaged entry among good ones costs only itself.
    Array entries{Value::dictionary({{"sharer", "A"}, {"item", Value::dictionary({{"kind", "five"}})}}),
                  Value::dictionary({{"sharer", "A"}, {"item", textItem("fine")->toValue()}})};
    // The first entry's kind is text instead of a number, the second is a proper item from
    // toValue. Both name sharer A, so only the item itself can make the difference.
    ASSERT_TRUE(PropertyList::writeFile(SharingKit::offlineQueuePath(), Value(entries)));
    SharingKit::flushOfflineQueue();
    ASSERT_EQ(a.sent.size(), 1u);
    EXPECT_EQ(a.sent[0]->text, "fine");
}

TEST_F(SharingKitTest, ReportsDriveTheActivityIndicatorAndTheFailureAlert) {
    add("A");
    auto sharer = SharingKit::sharerNamed("A");
    // The reports are called without any real send, so only their effect on the indicator and the
    // alerts is seen.
    sharer->sendDidStart();
    EXPECT_TRUE(SharingKit::isActivityShown());
    EXPECT_EQ(SharingKit::activityText(), SharingKit::localizedFormat("Sending to %@...", "Title of A"));
    sharer->sendDidFinish();
    EXPECT_FALSE(SharingKit::isActivityShown());
    EXPECT_FALSE(pendingAlert());

    // An error's own message is shown as it is. No error, or one with an empty message, gives the
    // generic text.
    struct Case {
        std::optional<ShareError> error;
        std::string message;
    } cases[] = {
        {ShareError{"VKontakte", 14, "Captcha needed"}, "Captcha needed"},
        {std::nullopt, LocalizedStrings::get("There was an error while sharing.")},
        {ShareError{"X", 1, ""}, LocalizedStrings::get("There was an error while sharing.")},
    };
    for (const auto& c : cases) {
        // The indicator is started again on each pass, so that the failure has something to hide.
        sharer->sendDidStart();
        sharer->sendDidFail(c.error);
        EXPECT_FALSE(SharingKit::isActivityShown());
        // The error is kept even when its message is empty, as in the "X" case, and there is none
        // when none was given.
        EXPECT_EQ(sharer->lastError().has_value(), c.error.has_value());
        ASSERT_TRUE(pendingAlert());
        EXPECT_EQ(ui::Alert::visible().message, c.message);
        ui::Alert::answer(0);
    }
    sharer->sendDidStart();
    // Cancelling hides the indicator as a failure does, but raises no alert.
    sharer->sendDidCancel();
    EXPECT_FALSE(SharingKit::isActivityShown());
    EXPECT_FALSE(pendingAlert());
}


// Searches only the direct children of the root view. Null means that no indicator is on screen.
std::shared_ptr<SharingHud> shownHud(ui::TestDriver& driver) {
    for (const auto& view : driver.window().rootView()->subviews())
        if (auto hud = std::dynamic_pointer_cast<SharingHud>(view)) return hud;
    return nullptr;
}

TEST_F(SharingKitTest, TheActivityIndicatorShowsInTheMiddleOfTheWindowWhileSending) {
    ui::TestDriver driver;
    // A window with content has to be up before the send starts, because the indicator is looked
    // for in its root view.
    driver.show(std::make_shared<ui::ViewController>());
    add("A");
    auto sharer = SharingKit::sharerNamed("A");
    sharer->sendDidStart();
    // Holding the pointer keeps the indicator alive after it leaves the window, so its spinner can
    // still be checked at the end.
    auto hud = shownHud(driver);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text(), SharingKit::activityText());
    EXPECT_TRUE(hud->spinner().isAnimating());
    EXPECT_EQ(hud->center(), driver.window().rootView()->bounds().center());
    sharer->sendDidFinish();
    EXPECT_FALSE(shownHud(driver));
    EXPECT_FALSE(hud->spinner().isAnimating());
}

}  // namespace
