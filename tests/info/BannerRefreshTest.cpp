// The refresh of the banner's list and pictures against a local server.
#include "BannerTestSupport.h"
#include "info/BannerCell.h"
#include "platform/foundation/Base64.h"
#include "support/FixtureServer.h"

using namespace bannertest;
using platform::Value;

namespace {

const char* const kListPath = "/original/banner.plist";

// The setting names the server only while a refresh runs, so that the dispatchers the tests make
// start none of their own.
class BannerRefreshTest : public BannerTest {
protected:
    void refresh(BannerDispatcher& dispatcher, const std::function<void()>& onEachTurn = nullptr) {
        testsupport::EnvScope setting("ALPHABET_CARDS_BANNER_URL", server.url(""));
        BannerTest::refresh(dispatcher, onEachTurn);
    }

    void serveList(const Value& list, platform::PropertyList::Format format = platform::PropertyList::Format::Xml) {
        serve(kListPath, platform::PropertyList::serialize(list, format));
    }
    void serve(const std::string& path, const std::string& bytes) {
        server.route("GET", path, Value::dictionary({{"body_base64", platform::Base64::encode(bytes)}}));
    }
    size_t requestsFor(const std::string& path) { return server.requests(path).size(); }

    // A tablet list whose pictures are on the server.
    Value tabletList(const std::string& link = "https://example.org/app") {
        return Value::dictionary({{"ipadV", "v.png"},
                                  {"ipadV_url", server.url("/pictures/v.png")},
                                  {"ipadH", "h.png"},
                                  {"ipadH_url", server.url("/pictures/h.png")},
                                  {"banner_open_url_ipad", link}});
    }

    testsupport::FixtureServer server;
};

}  // namespace

TEST_F(BannerRefreshTest, NewPicturesAreFetchedAndTheListStoredAndEveryCellShowsThem) {
    auto cell = std::make_shared<BannerCell>();
    ASSERT_EQ(cell->bannerView()->image(), nullptr);
    Counter updated(notificationBannerUpdated);
    serveList(tabletList(), platform::PropertyList::Format::Binary);
    serve("/pictures/v.png", png(51));
    serve("/pictures/h.png", png(52));

    refresh(BannerDispatcher::sharedInstance());
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(stored(), tabletList());
    EXPECT_EQ(widthOf(platform::ui::Image::fromFile(caches("v.png"))), 51);
    EXPECT_EQ(widthOf(cell->bannerView()->image()), 52);  // rebuilt on the main thread
    EXPECT_EQ(BannerDispatcher::sharedInstance().bannerURL().value_or(""), "https://example.org/app");
}

// Addresses equal to the stored ones fetch nothing, yet the new list is stored and takes effect.
TEST_F(BannerRefreshTest, UnchangedPictureAddressesFetchNoPictureButTheListStillChanges) {
    store(tabletList("https://example.org/old"));
    storePicture("h.png", png(61));
    serveList(tabletList("https://example.org/new"));

    refresh(BannerDispatcher::sharedInstance());
    EXPECT_EQ(requestsFor(kListPath), 1u);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(stored(), tabletList("https://example.org/new"));
    EXPECT_EQ(BannerDispatcher::sharedInstance().bannerURL().value_or(""), "https://example.org/new");
    EXPECT_EQ(widthOf(BannerDispatcher::sharedInstance().bannerImageForOrientation(3)), 61);
}

// A picture that is no picture fails the refresh; the other one is still fetched and kept.
TEST_F(BannerRefreshTest, PictureAddressAnsweringTextLeavesTheListUnstored) {
    Counter updated(notificationBannerUpdated);
    serveList(tabletList());
    serve("/pictures/v.png", "<html>not found</html>");
    serve("/pictures/h.png", png(71));

    refresh(BannerDispatcher::sharedInstance());
    EXPECT_FALSE(stored());
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FALSE(platform::FileUtil::exists(caches("v.png")));
    EXPECT_EQ(widthOf(platform::ui::Image::fromFile(caches("h.png"))), 71);
    EXPECT_EQ(BannerDispatcher::sharedInstance().bannerURL(), std::nullopt);
}

TEST_F(BannerRefreshTest, DisablingPostsOneAvailabilityChangeAndTheSameListAgainNone) {
    store(tabletList());
    auto& dispatcher = BannerDispatcher::sharedInstance();
    ASSERT_TRUE(dispatcher.bannerEnabled());
    Counter availability(notificationBannerAvailabilityChanged);
    Value disabled = tabletList();
    disabled.set(keyBannerEnabled, false);
    serveList(disabled);

    refresh(dispatcher);
    EXPECT_FALSE(dispatcher.bannerEnabled());
    EXPECT_EQ(availability.count(), 1);
    refresh(dispatcher);
    EXPECT_FALSE(dispatcher.bannerEnabled());
    EXPECT_EQ(availability.count(), 1);
    EXPECT_EQ(stored(), disabled);
}

// The main thread reloads the list while the refresh waits for it; cells asking for their picture
// meanwhile, and an observer of the flag that asks during the reload itself, get their answer.
TEST_F(BannerRefreshTest, CellsAskingForTheirPictureDuringTheReloadFinish) {
    auto cell = std::make_shared<BannerCell>();
    auto& dispatcher = BannerDispatcher::sharedInstance();
    int asked = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        notificationBannerAvailabilityChanged, nullptr, [&](const platform::Notification&) {
            ++asked;
            cell->update();
        });
    Value disabled = tabletList();
    disabled.set(keyBannerEnabled, false);
    serveList(disabled);
    serve("/pictures/v.png", png(81));
    serve("/pictures/h.png", png(82));

    refresh(dispatcher, [&] { cell->update(); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(widthOf(cell->bannerView()->image()), 82);
}

// Lists and answers that must change nothing: no file under Caches (or beside it), no update.
TEST_F(BannerRefreshTest, HostileOrBrokenAnswersStoreNothing) {
    auto withPicture = [&](const char* key, Value value) {
        Value list = tabletList();
        list.set(key, std::move(value));
        return platform::PropertyList::serialize(list);
    };
    const std::string local = AC_SOURCE_DIR "/resources/5stars.png";
    struct Case {
        const char* what;
        std::string list;
    };
    const Case cases[] = {
        {"parent name", withPicture("ipadV", "../x.png")},
        {"absolute name", withPicture("ipadV", "/x.png")},
        {"hidden name", withPicture("ipadV", ".x")},
        {"folder name", withPicture("ipadV", "a/b.png")},
        {"name of no picture", withPicture("ipadV", "cards.sqlite")},
        {"another class's name", withPicture("iphoneH_1x", "../../x.png")},
        {"number for an address", withPicture("ipadV_url", 5)},
        {"number for a name", withPicture("ipadH", 5)},
        {"picture redirected to a file", withPicture("ipadV_url", server.url("/to-file"))},
        {"damaged list", platform::PropertyList::serialize(tabletList()).substr(0, 200)},
        {"array list", platform::PropertyList::serialize(Value::array({tabletList()}))},
        {"list over its limit", withPicture("padding", std::string(256 * 1024, 'x'))},
    };
    ASSERT_TRUE(platform::FileUtil::exists(local));
    server.route("GET", "/to-file",
                 Value::dictionary({{"status", 302}, {"headers", Value::dictionary({{"Location", "file://" + local}})}}));
    serve("/pictures/v.png", png(91));
    serve("/pictures/h.png", png(92));
    Counter updated(notificationBannerUpdated);
    auto& dispatcher = BannerDispatcher::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& file : cachedFiles()) platform::FileUtil::remove(caches(file));
        serve(kListPath, c.list);
        refresh(dispatcher);
        EXPECT_FALSE(stored());
        EXPECT_FALSE(platform::FileUtil::exists(caches("v.png")));
        for (const auto& file : cachedFiles()) EXPECT_EQ(file, "h.png");
        EXPECT_FALSE(platform::FileUtil::exists(home.path() + "/x.png"));
        EXPECT_FALSE(platform::FileUtil::exists(caches("a")));
    }
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FALSE(platform::FileUtil::exists("/x.png"));
}

TEST_F(BannerRefreshTest, PictureOverItsLimitIsNotKept) {
    serveList(tabletList());
    std::string big = png(100, 100);
    big.resize(4 * 1024 * 1024 + 1, '\0');  // trailing bytes after the picture's end still decode
    ASSERT_NE(platform::ui::Image::fromData(big), nullptr);
    serve("/pictures/v.png", big);
    serve("/pictures/h.png", png(93));
    refresh(BannerDispatcher::sharedInstance());
    EXPECT_FALSE(stored());
    EXPECT_FALSE(platform::FileUtil::exists(caches("v.png")));
}

// Only the first cell's dispatcher refreshes, once per process, and only with the setting.
TEST_F(BannerRefreshTest, FirstCellStartsTheOneRefreshOnlyWhenTheSettingIsSet) {
    serveList(tabletList());
    serve("/pictures/v.png", png(95));
    serve("/pictures/h.png", png(96));
    auto unset = std::make_shared<BannerCell>();
    BannerDispatcher::resetForTesting();  // waits for a refresh, had one started
    EXPECT_TRUE(server.requests().empty());

    testsupport::EnvScope setting("ALPHABET_CARDS_BANNER_URL", server.url("/"));
    Counter updated(notificationBannerUpdated);
    auto first = std::make_shared<BannerCell>();
    ASSERT_TRUE(platform::test::pumpUntil([&] { return widthOf(first->bannerView()->image()) == 96; }, 30));
    auto second = std::make_shared<BannerCell>();
    EXPECT_EQ(widthOf(second->bannerView()->image()), 96);
    BannerDispatcher::resetForTesting();  // waits for the refresh's end
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(server.requests().size(), 3u);  // the list and its two pictures
}
