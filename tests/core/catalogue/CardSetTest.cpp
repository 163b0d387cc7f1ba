/*
 * Exercises one card set at a time: the state it reports to its delegate, its folder and picture
 * names, the merging of new cards, and the fetching of its content and shop picture. Flags for
 * downloaded and in progress feed a single state, and the delegate hears of it on whichever thread
 * made the change. Downloads finish later, so those tests start the work, wait for the catalogue
 * or pump the main loop, and only then look at the outcome. Device class, HTTP transport and
 * protocol are global, so a test that replaces one puts it back.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CatalogueTestSupport.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/net/HttpClient.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"

using namespace cards_test;

namespace {

// Records each report together with the thread it came on. Reports can arrive from a download
// thread while the test reads, so both lists are filled under the mutex. Emptying the states
// leaves the thread list alone, so the latest thread can still be asked for after the states have
// been taken.
class StateSpy : public CardSetDelegate {
public:
    void cardSetChangedState(CardSet&, int state) override {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(state);
        threads.push_back(std::this_thread::get_id());
    }
    // Copies and clears under one lock, so a report is handed out exactly once and each
    // expectation covers just the calls made since the last one.
    std::vector<int> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        auto out = states;
        states.clear();
        return out;
    }
    std::mutex mutex;
    std::vector<int> states;
    std::vector<std::thread::id> threads;
};

}  // namespace

TEST(CardSet, ReportsStateChangesToItsDelegate) {
    auto set = makeSet("4");
    auto spy = std::make_shared<StateSpy>();
    set->setDelegate(spy);
    set->setIsDownloaded(false);  // 0 -> 4, then the flag's own report
    EXPECT_EQ(spy->taken(), (std::vector<int>{4, 4}));
    // State 4 is already set, and setting the same state again reports nothing.
    set->setState(4);
    EXPECT_TRUE(spy->taken().empty());
    // Three reports of 5 follow: the state change from 4 to 5, the flag's own report, and one for
    // the progress value.
    set->setDownloadInProgress(true);
    set->setDownloadProgress(0.5f);
    EXPECT_EQ(spy->taken(), (std::vector<int>{5, 5, 5}));
    set->setIsDownloaded(true);  // downloaded wins over in progress
    EXPECT_EQ(set->state(), CardSet::kDownloaded);
    EXPECT_EQ(spy->taken(), (std::vector<int>{6, 6}));
    // The state is 6 already, so only the flag's own report is left.
    set->setIsDownloaded(true);
    EXPECT_EQ(spy->taken(), std::vector<int>{6});

    auto other = makeSet("5");
    other->setDelegate(spy);
    other->setDownloadInProgress(true);
    // Drops the reports of the start, so that the next expectation holds only those of the stop.
    spy->taken();
    other->setDownloadInProgress(false);
    EXPECT_EQ(spy->taken(), (std::vector<int>{4, 4}));

    // Reports come on the thread that made the change; a delegate that is gone is not told.
    std::thread([&] { other->setDownloadProgress(0.1f); }).join();
    // The other thread has been joined, so its entry can be read here without the mutex.
    EXPECT_NE(spy->threads.back(), std::this_thread::get_id());
    std::weak_ptr<StateSpy> weak = spy;
    spy.reset();
    // Both sets still have this spy as their delegate, so its end shows that neither of them owns
    // it. The call after this has no expectation of its own; it must simply get by without a
    // delegate.
    EXPECT_TRUE(weak.expired());
    other->setIsDownloaded(true);
}

TEST(CardSet, FolderFollowsTheIdentifierOnlyAfterTheStagingFlagChanges) {
    platform::test::TempHome home;
    auto set = makeSet("12");
    EXPECT_EQ(set->homeFolder(), platform::Paths::caches() + "/set12/");
    // Changing the identifier alone leaves the folder where it was, so a caller who needs the path
    // of the new identifier has to set the staging flag after it, as below.
    set->setSetId("12-tmp");
    EXPECT_EQ(set->homeFolder(), platform::Paths::caches() + "/set12/");
    set->setTemp(true);
    EXPECT_EQ(set->homeFolder(), platform::Paths::caches() + "/set12-tmp/");
    EXPECT_EQ(set->languageAsString(), "en");
    EXPECT_EQ(CardSet::languageForCode("ru"), 1);
    EXPECT_EQ(CardSet::languageForCode("en"), 2);
}

// Cards that the update names are taken out of their places and appended in the order of the
// update. From a, b, c and the update b, d, a, only c stays in front, which gives c, b, d, a.
TEST(CardSet, ReplacedCardsMoveToTheEndAndKeepARecordingOfTheSameWord) {
    auto set = makeSet("1", {cardEntry("a", "A", "Ant"), cardEntry("b", "B", "Bee"), cardEntry("c", "C", "Cat")});
    set->cardWithId("a")->setHasCustomAudio(true);
    set->cardWithId("b")->setHasCustomAudio(true);
    auto newA = Card::initWithDictionary(cardEntry("a", "A", "Ant"));
    auto newB = Card::initWithDictionary(cardEntry("b", "B", "Bear"));  // another word: the recording is not its
    auto d = Card::initWithDictionary(cardEntry("d", "D", "Dog"));
    set->addOrUpdateCards({newB, d, newA});
    std::vector<std::string> ids;
    for (const auto& c : set->cards()) ids.push_back(c->cardId());
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "b", "d", "a"}));
    // The new object itself takes the old card's place. It inherits the recording mark because its
    // word is still "Ant", while "Bee" against "Bear" loses it.
    EXPECT_EQ(set->cardWithId("a"), newA);
    EXPECT_TRUE(newA->hasCustomAudio());
    EXPECT_FALSE(newB->hasCustomAudio());
    EXPECT_FALSE(set->cardWithId("zz"));
    // Each call builds a deck of its own, so callers do not share one.
    EXPECT_NE(set->getCards(), set->getCards());
    EXPECT_FALSE(set->hasAtLeastOneCardWithCopyright());
}

// Two names are checked per device. The bundled placeholder depends on the set's id (nothing added
// for 0, "ny" for 1, "en" for 2, "photo" for 3), and the stored file depends on the screen. In
// these cases "@2x" appears for the phone at scale 2 but not for the pad at the same scale.
TEST(CardSet, PictureNamesFollowTheDeviceClass) {
    platform::test::TempHome home;
    struct Case {
        std::string id;
        platform::Device::Idiom idiom;
        double scale;
        std::string placeholder, stored;
    };
    const Case cases[] = {
        {"3", platform::Device::Idiom::Phone, 1, "animals/shopImagephoto~iphone.png", "shopImage~iphone.png"},
        {"3", platform::Device::Idiom::Pad, 1, "animals/shopImagephoto~ipad.png", "shopImage~ipad.png"},
        {"0", platform::Device::Idiom::Phone, 2, "animals/shopImage~iphone.png", "shopImage@2x~iphone.png"},
        {"1", platform::Device::Idiom::Pad, 2, "animals/shopImageny~ipad.png", "shopImage~ipad.png"},
        {"2", platform::Device::Idiom::Phone, 1, "animals/shopImageen~iphone.png", "shopImage~iphone.png"},
    };
    for (const auto& c : cases) {
        // Stands before the set, so the set is created, asked and destroyed under the same device
        // class.
        DeviceScope device(c.idiom, c.scale);
        auto set = makeSet(c.id);
        EXPECT_EQ(set->ShopPicName(), c.placeholder) << c.id;
        EXPECT_EQ(set->shopImagePath(), set->homeFolder() + c.stored) << c.id;
    }
}

TEST(CardSet, DownloadWithoutASetServerEndsNotDownloadedWithAnAlert) {
    platform::test::TempHome home;
    FixtureBundle bundle;
    bundle.writeSetList({setEntry("0", "Animals", true)});
    CardSetsManager::manager();
    auto set = makeSet("9");
    set->setIsDownloaded(false);
    auto spy = std::make_shared<StateSpy>();
    set->setDelegate(spy);
    set->download();
    // The download runs in the background, so its end is awaited first. Pumping the main loop then
    // runs what is queued there before the state and the alert are looked at.
    ASSERT_TRUE(waitForCatalogue());
    platform::test::pumpMainLoop();
    EXPECT_EQ(set->state(), CardSet::kNotDownloaded);
    EXPECT_FALSE(set->downloadInProgress());
    auto states = spy->taken();
    // How many reports come in between is left open; what counts is that they begin with 5 and end
    // with 4.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), 5);
    EXPECT_EQ(states.back(), 4);
    ASSERT_TRUE(platform::ui::Alert::isVisible());
    EXPECT_EQ(platform::ui::Alert::visible().message, platform::LocalizedStrings::get("CANNOT_GET_SET_DATA"));
    // The alert is global, so it is answered here and not left on screen for whatever runs next.
    platform::ui::Alert::answer(0);

    // With a protocol in place the download thread hands the set to it.
    auto protocol = std::make_shared<RecordingProtocol>();
    CardSetsManager::setProtocol(protocol);
    set->download();
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(protocol->installs, std::vector<std::string>{"9"});
    // The recording protocol only notes the request and never finishes it, so the set stays in the
    // downloading state.
    EXPECT_EQ(set->state(), CardSet::kDownloading);
    CardSetsManager::setProtocol(nullptr);
}

namespace {

// Answers every request with the same body, or fails by throwing.
class PictureServer : public platform::net::HttpTransport {
public:
    // The address is noted before the throw, so failed requests are counted too. The body and the
    // throws flag are set by the test before it starts a request.
    platform::net::HttpResponse send(const platform::net::HttpRequest& request) override {
        std::lock_guard<std::mutex> lock(mutex);
        urls.push_back(request.url);
        if (throws) throw std::runtime_error("connection reset");
        platform::net::HttpResponse response;
        response.status = 200;
        response.body = body;
        return response;
    }
    platform::net::HttpResponse download(const platform::net::HttpRequest&, const std::string&,
                                         const platform::net::DownloadProgress&) override {
        return {};
    }
    std::vector<std::string> requested() {
        std::lock_guard<std::mutex> lock(mutex);
        return urls;
    }
    std::mutex mutex;
    std::vector<std::string> urls;
    std::string body;
    bool throws = false;
};

// Installing a transport hands back the one before it. That one is held here and put back at the
// end of the scope, also when an ASSERT leaves the test early.
struct TransportScope {
    explicit TransportScope(std::shared_ptr<platform::net::HttpTransport> t)
        : previous(platform::net::HttpClient::setTransportForTesting(std::move(t))) {}
    ~TransportScope() { platform::net::HttpClient::setTransportForTesting(previous); }
    std::shared_ptr<platform::net::HttpTransport> previous;
};

}  // namespace

TEST(CardSet, ShopPictureIsFetchedOnceForAllWaitingCallersAndStored) {
    platform::test::TempHome home;
    auto phoneDevice = phone();
    auto server = std::make_shared<PictureServer>();
    TransportScope scope(server);
    server->body = *platform::FileUtil::readFile(AC_SOURCE_DIR "/tests/platform/ui/data/card@2x.png");
    auto set = makeSet("9");
    set->setShopIconURL("https://shop.example/9");

    std::vector<std::pair<int, std::shared_ptr<platform::ui::Image>>> answers;
    set->getShopImageAndReport([&](auto image) { answers.push_back({1, image}); });
    // Comes before the main loop has been pumped, so it joins the fetch already under way, as the
    // single request below shows.
    set->getShopImageAndReport([&](auto image) { answers.push_back({2, image}); });
    EXPECT_TRUE(set->downloadingShopIcon());
    ASSERT_TRUE(platform::test::pumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].first, 1);
    EXPECT_EQ(answers[1].first, 2);
    // Both callers get the same image object, so the body is not turned into a picture once per
    // caller.
    EXPECT_EQ(answers[0].second, answers[1].second);
    EXPECT_EQ(server->requested(), std::vector<std::string>{"https://shop.example/9~iphone.png"});
    EXPECT_FALSE(set->downloadingShopIcon());
    EXPECT_EQ(platform::FileUtil::readFile(set->homeFolder() + "shopImage~iphone.png"), server->body);

    // Now it comes from disk, at once.
    bool atOnce = false;
    set->getShopImageAndReport([&](auto image) { atOnce = bool(image); });
    // There was no pumping since the call, so the callback ran before getShopImageAndReport
    // returned.
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(server->requested().size(), 1u);
}

TEST(CardSet, FailedShopPictureFetchAnswersNobodyAndLetsTheNextOneTry) {
    platform::test::TempHome home;
    auto server = std::make_shared<PictureServer>();
    TransportScope scope(server);
    auto set = makeSet("9");
    int answers = 0;
    // The first round gets status 200 with a body that is no picture, the second a transport that
    // throws.
    for (bool throws : {false, true}) {
        server->throws = throws;
        server->body = "<html>no picture</html>";
        set->getShopImageAndReport([&](auto) { ++answers; });
        // No callback comes after a failure, so the cleared flag is the only sign that the fetch
        // has ended.
        ASSERT_TRUE(platform::test::pumpUntil([&] { return !set->downloadingShopIcon(); })) << throws;
    }
    EXPECT_EQ(answers, 0);
    // The second request shows that the first failure did not leave the set waiting for an answer.
    EXPECT_EQ(server->requested().size(), 2u);
    EXPECT_FALSE(platform::FileUtil::exists(set->shopImagePath()));
}
