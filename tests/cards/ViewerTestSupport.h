#pragma once
// A card viewer over the real bundle's set "0", unpacked into a temporary home, in an offscreen
// window on the manual clock (with the device globals the book reads), pushed over a plain screen or
// presented over it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "cards/CardsController.h"
#include "core/CatalogueTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/RandomSoundPlayer.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/DeviceGlobals.h"

namespace viewer_test {

using platform::ui::Point;
using platform::ui::Rect;

inline void setSwitch(const char* key, bool on) { SettingsManager::manager().boolSwitchSettingForKey(key)->setValue(on); }
inline void setValue(const char* key, const std::string& value) {
    SettingsManager::manager().valueListSettingForKey(key)->setValue(value);
}

// Page-turn sounds asked for so far. Not those started or still being picked: a request that waited
// for a free sound while the manual clock ran past its limit is dropped whenever its thread next
// looks, which under load can be after the count before a turn was taken.
inline uint64_t pageTurns() { return RandomSoundPlayer::sharedPlayer().requestCount(); }

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Playing, unless the machine stalled for longer than the sound since it was started.
inline bool playsSince(const platform::audio::AudioPlayer& player, Clock::time_point start) {
    return player.isPlaying() || secondsSince(start) > player.duration();
}

// How much of the area does not show the image stretched over it: the share of pixels off by more
// than a little in any channel.
inline double mismatch(const platform::ui::Bitmap& frame, const Rect& area, const platform::ui::Image& image) {
    const double scale = frame.scale();
    platform::ui::Bitmap expected(int(area.width() * scale), int(area.height() * scale), scale);
    platform::ui::Canvas(expected).drawImage(image, Rect(0, 0, area.width(), area.height()));
    const int x0 = int(area.x() * scale), y0 = int(area.y() * scale);
    int off = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            auto a = frame.pixel(x0 + x, y0 + y), b = expected.pixel(x, y);
            off += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 || std::abs(a.blue - b.blue) > 24;
        }
    return double(off) / (expected.width() * expected.height());
}

// A bundle of links to the real one in which a test replaces or adds files; the process reads it
// until the object ends. Pictures named before it was made stay cached under their names.
class LinkedBundle {
public:
    LinkedBundle() : real_(platform::Paths::bundle()) {
        link(real_, dir_.path());
        use(dir_.path());
    }
    ~LinkedBundle() { use(real_); }
    LinkedBundle(const LinkedBundle&) = delete;
    LinkedBundle& operator=(const LinkedBundle&) = delete;

    // Writes the file at the path relative to the bundle; the folders on its way become real ones
    // of links, so the real bundle is never written.
    void write(const std::string& relative, const std::string& bytes) {
        namespace fs = std::filesystem;
        fs::path at(dir_.path());
        const fs::path file(relative);
        for (const auto& part : file.parent_path()) {
            at /= part;
            if (fs::is_symlink(at)) {
                const fs::path target = fs::read_symlink(at);
                fs::remove(at);
                fs::create_directory(at);
                link(target.string(), at.string());
            } else {
                fs::create_directories(at);
            }
        }
        at /= file.filename();
        fs::remove(at);
        std::ofstream(at, std::ios::binary) << bytes;
        use(dir_.path());
    }
    const std::string& real() const { return real_; }

private:
    static void link(const std::string& from, const std::string& into) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(into) / entry.path().filename());
    }
    static void use(const std::string& bundle) {
        ::setenv("ALPHABET_CARDS_BUNDLE", bundle.c_str(), 1);
        platform::Paths::reload();
        platform::Bundle::reload();
    }

    platform::test::TempDir dir_;
    std::string real_;
};

template <class Viewer>
class ViewerFixtureFor : public ::testing::Test {
protected:
    platform::test::TempHome home;
    std::unique_ptr<platform::ui::TestDriver> driver;
    std::unique_ptr<testsupport::DeviceGlobals> globals;
    std::shared_ptr<platform::ui::ViewController> beneath;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<Viewer> viewer;

    void SetUp() override {
        for (auto [archive, folder] : {std::pair{"animals.zip", "set0"}, std::pair{"english.zip", "set1"}})
            ASSERT_TRUE(platform::ZipExtractor::extract(platform::Bundle::pathForResource(archive),
                                                        platform::Paths::caches() + "/" + folder)
                            .ok());
        TouchInterfaceClasses::registerAll();
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
        CardSetsManager::manager().setCurrentCardSet(set("0"));
        // Sounds on, as a user would have them; each test sets what it needs besides.
        setSwitch(settingSoundOn, true);
        setSwitch(settingMagicSounds, true);
        setSwitch(settingAutoPlay, true);
        setSwitch(settingKidMode, false);
        setValue(settingTapAction, "goNext:");
        setValue(settingRandomCardOrder, "ordered");
    }
    void TearDown() override {
        viewer.reset();
        navigation.reset();
        beneath.reset();
        globals.reset();
        driver.reset();
        cards_test::waitForCatalogue();
    }

    static std::shared_ptr<CardSet> set(const std::string& id) { return CardSetsManager::manager().getSetWithId(id); }

    // Covers the screen on top with another one, runs the change, and uncovers it.
    void whileCovered(const std::function<void()>& change) {
        navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        change();
        navigation->popViewController(false);
        driver->render();
    }

    // A window with a plain screen at the root of a navigation controller; any earlier one ends first.
    void makeWindow(platform::Device::Idiom idiom = platform::Device::Idiom::Pad, double scale = 1) {
        viewer.reset();
        navigation.reset();
        beneath.reset();
        globals.reset();
        driver.reset();
        driver = std::make_unique<platform::ui::TestDriver>(idiom, scale);
        globals = std::make_unique<testsupport::DeviceGlobals>(idiom == platform::Device::Idiom::Pad, float(scale));
        beneath = std::make_shared<platform::ui::ViewController>();
        navigation = std::make_shared<platform::ui::NavigationController>(beneath);
        driver->show(navigation);
    }
    // Pushes (or presents) the viewer without animation; the splash is still up.
    void open(std::shared_ptr<Viewer> made = nullptr, bool presented = false) {
        if (!driver) makeWindow();
        viewer = made ? made : Viewer::init();
        if (presented) beneath->presentModalViewController(viewer, false);
        else navigation->pushViewController(viewer, false);
        driver->render();  // a first frame, as on screen
    }
    // Fades the splash and silences the card it autoplays, so that later plays are new ones.
    void settle() {
        const bool autoplays = (switchOn(settingAutoPlay) || switchOn(settingKidMode)) && switchOn(settingSoundOn);
        driver->advance(CardViewer::kSplashDuration + 0.05);
        ASSERT_EQ(viewer->splash(), nullptr);
        if (autoplays) {
            ASSERT_TRUE(waitForPlay(viewer->currentCard()));
            viewer->currentCard()->stopSound(false);
        }
    }
    void openAndSettle(std::shared_ptr<Viewer> made = nullptr) {
        open(std::move(made));
        settle();
    }
    static bool switchOn(const char* key) { return SettingsManager::manager().boolSwitchSettingForKey(key)->value(); }
    // Silences every card at once.
    void stopAllSounds() {
        for (const auto& card : viewer->cards()->allCards()) card->stopSound(false);
    }
    static bool waitForPlay(const std::shared_ptr<Card>& card) {
        return platform::test::pumpUntil([&] { return card->player() != nullptr; }, 5);
    }
    // The card starts no sound within a while of real time (card workers start at once).
    static bool staysSilent(const std::shared_ptr<Card>& card) {
        platform::test::pumpMainLoop(0.3);
        return card->player() == nullptr;
    }

    std::shared_ptr<Card> cardAt(int position) const {
        const auto& deck = viewer->cards();
        return deck->allCards()[deck->cardsOrder()[size_t(position)]];
    }
    int lastPosition() const { return int(viewer->cards()->count()) - 1; }

    static Point centerOf(const platform::ui::View& view) {
        return view.convertPointToView(Point{view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    }

    // Where the viewer shows the card's picture, in window points.
    virtual Rect pictureArea() const = 0;
    double mismatchWith(const std::shared_ptr<Card>& card) {
        auto image = card->cardImageForOrientation(viewer->interfaceOrientation());
        EXPECT_TRUE(image) << card->cardId();
        return image ? mismatch(driver->render(), pictureArea(), *image) : 1.0;
    }
    // Scaled pictures differ from the reference by a few per cent at most, other cards by over ten.
    bool showsFlat(const std::shared_ptr<Card>& card) { return mismatchWith(card) < 0.03; }
};

// The single-card viewer's picture and gestures.
class ViewerFixture : public ViewerFixtureFor<CardsController> {
protected:
    void finishFlip() { driver->advance(CardsController::kFlipDuration + 0.05); }

    Rect pictureArea() const override {
        return viewer->cardImage()->convertRectToView(viewer->cardImage()->bounds(), nullptr);
    }

    void swipe(bool toTheLeft) {
        const Point middle = centerOf(*viewer->cardImage());
        driver->drag(middle, Point{middle.x + (toTheLeft ? -200 : 200), middle.y + 10}, 1000);
    }
};

// An alphabet table of a built-in set pushed over the plain screen, sounds on, no card autoplays.
template <class Table>
class TableFixtureFor : public ViewerFixture {
protected:
    std::shared_ptr<Table> table;

    void SetUp() override {
        ViewerFixture::SetUp();
        setSwitch(settingAutoPlay, false);
    }
    void TearDown() override {
        table.reset();
        ViewerFixture::TearDown();
    }

    // The set made current, a window of the device, and a new table pushed over the plain screen.
    void openTable(const std::string& setId, platform::Device::Idiom idiom = platform::Device::Idiom::Pad,
                   double scale = 1) {
        table.reset();
        CardSetsManager::manager().setCurrentCardSet(set(setId));
        makeWindow(idiom, scale);
        pushNewTable();
    }
    void pushNewTable() {
        table = Table::init();
        navigation->pushViewController(table, false);
        driver->render();
        driver->advance(1);  // the navigation bar slides away
    }
    CardViewer* topViewer() const { return dynamic_cast<CardViewer*>(navigation->topViewController()); }

    // With tap action 1, on set "0": a letter touched twice, another, and a call on top open one
    // viewer, at the first letter's card; back on the table, the next letter opens again.
    void expectOneViewerAtATime(const std::function<void(const std::string&)>& touch,
                                const std::function<void(const std::string&)>& call) {
        touch("Б");
        touch("Б");
        touch("В");
        call("Г");
        ASSERT_NE(topViewer(), nullptr);
        EXPECT_EQ(navigation->viewControllers().size(), 3u);
        EXPECT_EQ(topViewer()->currentCard(), set("0")->getCards()->firstCardForLetter("Б"));
        EXPECT_TRUE(table->openingMainView());
        driver->advance(1);

        topViewer()->quit(nullptr);
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), table.get());
        EXPECT_FALSE(table->openingMainView());
        touch("В");
        ASSERT_NE(topViewer(), nullptr);
        EXPECT_EQ(topViewer()->currentCard(), set("0")->getCards()->firstCardForLetter("В"));
        driver->advance(1);
        topViewer()->quit(nullptr);
        driver->advance(1);
    }
};

}  // namespace viewer_test
