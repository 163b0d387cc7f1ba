// The banner's configuration as stored or bundled, the device class's pictures and links, taps.
#include "BannerTestSupport.h"
#include "info/BannerCell.h"
#include "platform/ui/Alert.h"

using namespace bannertest;
using platform::Value;
using platform::ui::Alert;

TEST_F(BannerTest, NothingStoredAndNoBundleListIsEnabledWithNoPictureAndNoLink) {
    // Counting starts before the cell and the dispatcher are made, because the change is posted
    // during the first load.
    Counter availability(notificationBannerAvailabilityChanged);
    auto cell = std::make_shared<BannerCell>();
    auto& dispatcher = BannerDispatcher::sharedInstance();
    EXPECT_EQ(availability.count(), 1);  // the flag starts off, the empty list turns it on
    EXPECT_TRUE(dispatcher.bannerEnabled());
    // With no list anywhere the configuration is an empty dictionary, so lookups by key still work
    // and simply find nothing.
    EXPECT_TRUE(dispatcher.config().isDictionary());
    EXPECT_TRUE(dispatcher.config().empty());
    EXPECT_EQ(dispatcher.bannerImageForOrientation(platform::ui::kOrientationPortrait), nullptr);
    EXPECT_EQ(dispatcher.bannerImageForOrientation(platform::ui::kOrientationLandscapeLeft), nullptr);
    EXPECT_EQ(dispatcher.bannerURL(), std::nullopt);
    ASSERT_NE(cell->bannerView(), nullptr);
    EXPECT_EQ(cell->bannerView()->image(), nullptr);
    dispatcher.didTapBanner();
    // An alert appears only through the main loop, so the loop has to run before its absence means
    // anything.
    platform::test::pumpMainLoop();
    EXPECT_FALSE(Alert::isVisible());
    EXPECT_TRUE(opener->opened.empty());
}

// The stored list wins; a damaged or missing one gives way to the bundle's. A picture comes from
// Caches, else from the bundle under the same name.
TEST_F(BannerTest, StoredListElseTheBundlesAndStoredPictureElseTheBundlesPicture) {
    // Widths identify the pictures in these tests: png(21) is 21 wide, so widthOf tells which file
    // was read. Here both.png is 22 wide in the bundle and 23 in Caches, while bundled.png is in
    // the bundle alone.
    BundleScope bundle;
    ASSERT_TRUE(platform::PropertyList::writeFile(
        bundle.file("banner.plist"),
        Value::dictionary({{"ipadH", "bundled.png"}, {"banner_open_url_ipad", "https://example.org/bundled"}})));
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(bundle.file("bundled.png"), png(21)));
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(bundle.file("both.png"), png(22)));

    struct Case {
        const char* stored;  // the stored list's bytes; nullptr: none
        const char* picture;
        double width;
        const char* link;
    };
    const std::string storedList = platform::PropertyList::serialize(
        Value::dictionary({{"ipadH", "both.png"}, {"banner_open_url_ipad", "https://example.org/stored"}}));
    const Case cases[] = {
        {nullptr, "bundled.png", 21, "https://example.org/bundled"},
        {"<plist><dict><key>ipadH", "bundled.png", 21, "https://example.org/bundled"},  // damaged
        {"<plist><array/></plist>", "bundled.png", 21, "https://example.org/bundled"},  // no dictionary
        {storedList.c_str(), "both.png", 23, "https://example.org/stored"},  // Caches' copy first
    };
    storePicture("both.png", png(23));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Clears the list of the row before, so that the nullptr row finds none stored.
        platform::FileUtil::remove(caches("banner.plist"));
        if (c.stored) {
            ASSERT_TRUE(platform::FileUtil::writeFileAtomically(caches("banner.plist"), c.stored));
        }
        auto& dispatcher = BannerDispatcher::sharedInstance();
        // The shared dispatcher keeps the list it has read, so each new file takes effect only
        // through a reload.
        dispatcher.reloadConfig();
        EXPECT_EQ(dispatcher.config()["ipadH"].asString(), c.picture);
        EXPECT_EQ(widthOf(dispatcher.bannerImageForOrientation(platform::ui::kOrientationLandscapeRight)), c.width);
        EXPECT_EQ(dispatcher.bannerURL().value_or(""), c.link);
    }
}

TEST_F(BannerTest, DeviceClassAndOrientationChooseThePictureAndTheLink) {
    const char* keys[] = {"ipadV", "ipadH", "iphoneV_2x", "iphoneH_2x", "iphoneV_1x", "iphoneH_1x"};
    Value list = Value::dictionary({{"banner_open_url_ipad", "https://example.org/tablet"},
                                    {"banner_open_url_iphone", "https://example.org/phone"}});
    // The picture for keys[i] is 31 + i wide, which lets a single number in the table name the key
    // that was chosen.
    for (int i = 0; i < 6; ++i) {
        std::string name = std::string(keys[i]) + ".png";
        list.set(keys[i], name);
        storePicture(name, png(31 + i));
    }
    store(list);

    struct Case {
        DeviceClass device;
        int orientation;  // 0: never set
        double width;     // of the picture shown: 31 + its key's index
        const char* link;
    };
    // Orientations 1 and 2 take the V picture, 3 and 4 the H one, and a cell that was never given
    // one also takes H. For example Phone2x at 4 reads iphoneH_2x, index 3, so 34. The two phone
    // classes have their own pictures but share a link.
    const Case cases[] = {
        {DeviceClass::Tablet, 1, 31, "https://example.org/tablet"},
        {DeviceClass::Tablet, 2, 31, "https://example.org/tablet"},
        {DeviceClass::Tablet, 3, 32, "https://example.org/tablet"},
        {DeviceClass::Tablet, 0, 32, "https://example.org/tablet"},
        {DeviceClass::Phone2x, 1, 33, "https://example.org/phone"},
        {DeviceClass::Phone2x, 4, 34, "https://example.org/phone"},
        {DeviceClass::Phone2x, 0, 34, "https://example.org/phone"},
        {DeviceClass::Phone, 1, 35, "https://example.org/phone"},
        {DeviceClass::Phone, 3, 36, "https://example.org/phone"},
        {DeviceClass::Phone, 0, 36, "https://example.org/phone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device) << ", orientation " << c.orientation);
        // The device class is set before the cell is made, since a cell picks its first picture
        // while it is being built.
        setDevice(c.device);
        auto cell = std::make_shared<BannerCell>();
        // For 0 the setter is not called at all, so the row checks the cell's starting state.
        if (c.orientation) cell->setOrientation(c.orientation);
        EXPECT_EQ(widthOf(cell->bannerView()->image()), c.width);
        EXPECT_EQ(BannerDispatcher::sharedInstance().bannerURL().value_or(""), c.link);
    }
}

TEST_F(BannerTest, CellFillsItselfWithThePictureAndFollowsItsOrientation) {
    store(Value::dictionary({{"ipadV", "v.png"}, {"ipadH", "h.png"}}));
    storePicture("v.png", png(11));
    storePicture("h.png", png(12));
    auto cell = std::make_shared<BannerCell>(platform::ui::TableViewCellStyle::Default, "banner");
    // A new cell reports 0, which is none of the four orientations in use.
    EXPECT_EQ(cell->orientation(), 0);
    cell->setFrame({0, 0, 300, 90});
    // Applies the new frame to the banner view, which should then fill the cell.
    cell->layoutIfNeeded();
    // Kept so that the old view can still be asked for its superview after the cell has replaced
    // it.
    auto first = cell->bannerView();
    EXPECT_EQ(first->frame(), platform::ui::Rect(0, 0, 300, 90));
    EXPECT_EQ(first->superview(), cell.get());

    cell->setOrientation(platform::ui::kOrientationPortrait);
    EXPECT_EQ(first->superview(), nullptr);  // replaced by a new view
    EXPECT_EQ(cell->bannerView()->superview(), cell.get());
    // No layout pass runs between the change and this check, so the replacement view has to get
    // its full size when it is put in.
    EXPECT_EQ(cell->bannerView()->frame(), platform::ui::Rect(0, 0, 300, 90));
    EXPECT_EQ(widthOf(cell->bannerView()->image()), 11);
}

// Values of the wrong type count as missing; names that are not plain file names read no file.
TEST_F(BannerTest, WrongTypesCountAsMissingAndPathsAreNeverRead) {
    // A real picture is placed outside Caches, so the missing image below is not explained by an
    // absent or unreadable file.
    platform::FileUtil::writeFileAtomically(home.path() + "/outside.png", png(40));
    store(Value::dictionary({{"bannerEnabled", "NO"},
                             {"ipadH", 7},
                             {"ipadV", "../outside.png"},
                             {"banner_open_url_ipad", 5},
                             {"banner_open_require_confirm", "YES"}}));
    auto& dispatcher = BannerDispatcher::sharedInstance();
    // The text "NO" is not a boolean, so the flag counts as missing and the banner stays enabled.
    EXPECT_TRUE(dispatcher.bannerEnabled());
    EXPECT_EQ(dispatcher.bannerImageForOrientation(platform::ui::kOrientationLandscapeLeft), nullptr);
    EXPECT_EQ(dispatcher.bannerImageForOrientation(platform::ui::kOrientationPortrait), nullptr);
    EXPECT_EQ(dispatcher.bannerURL(), std::nullopt);
    // The number 5 gives no link, and without a link the tap ends before any question is asked.
    dispatcher.didTapBanner();
    platform::test::pumpMainLoop();
    EXPECT_FALSE(Alert::isVisible());
}

TEST_F(BannerTest, OnlyWebLinksOpen) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.org/app", true},
        {"HTTPS://example.org/app?from=banner", true},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"file:///etc/passwd", false},
        {"itms-apps://itunes.apple.com/app/id1", false},
        {"http://", false},
        {"https://exa mple.org/", false},
        {"example.org/app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        store(Value::dictionary({{"banner_open_url_ipad", c.link}}));
        auto& dispatcher = BannerDispatcher::sharedInstance();
        // Storing a list changes only the file. The shared dispatcher would go on using the link
        // of the previous row without this call.
        dispatcher.reloadConfig();
        opener->opened.clear();
        dispatcher.didTapBanner();
        // Nothing pumps the main loop here: without the confirmation flag the link is opened
        // before didTapBanner returns. It is passed on as written, with HTTPS still in capitals.
        EXPECT_EQ(opener->opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

TEST_F(BannerTest, ConfirmationOpensTheLinkOnlyAfterOk) {
    // The flag is a real boolean here. The list supplies the question's message, while the title
    // and the two button captions checked below are not in it.
    store(Value::dictionary({{"banner_open_url_ipad", "https://example.org/app"},
                             {"banner_open_require_confirm", true},
                             {"banner_open_confirm_text", "Открыть страницу?"}}));
    auto& dispatcher = BannerDispatcher::sharedInstance();
    // The answer is the button's index: 0 is Cancel and 1 is Ok. Cancel comes first, and the
    // second tap must ask again.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        opener->opened.clear();
        dispatcher.didTapBanner();
        // The tap returns before the alert is up, so the test runs the main loop until it shows.
        ASSERT_TRUE(platform::test::pumpUntil([] { return Alert::isVisible(); }));
        EXPECT_TRUE(opener->opened.empty());
        auto alert = Alert::visible();
        EXPECT_EQ(alert.title, "Предупреждение");
        EXPECT_EQ(alert.message, "Открыть страницу?");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Cancel", "Ok"}));
        ASSERT_TRUE(Alert::answer(answer));
        // The loop runs after either answer, so that a link wrongly opened on Cancel would have
        // time to be recorded.
        platform::test::pumpMainLoop();
        EXPECT_EQ(opener->opened, answer == 1 ? std::vector<std::string>{"https://example.org/app"}
                                              : std::vector<std::string>{});
    }
}
