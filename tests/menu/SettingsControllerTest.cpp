// The settings hub: its rows, what it sends the menu's music over each screen, the table and
// viewer swaps on the way back, the save whenever it goes off screen (read back from the working
// copy on disk), the reset alert and the language entry.
#include <gtest/gtest.h>

#include "cards/CardsController.h"
#include "cards/EAGLTableController.h"
#include "cards/EMEAGLCardsController.h"
#include "cards/MLTableController.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "games/MatchSettingsController.h"
#include "games/MatchSettingsController3.h"
#include "games/MatchSettingsController4.h"
#include "menu/SettingsController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "settings/AboutSettingsController.h"
#include "settings/AlphabetsSettingsController.h"
#include "settings/SettingsTestSupport.h"
#include "settings/SoundSettingsController.h"
#include "settings/ValueListSettingController.h"
#include "support/StoredSettings.h"

using namespace settings_screens_test;
using testsupport::storedSettingValue;

namespace {

// Both strings do double duty: they are the values written to the viewer setting and the tags that
// tell the helpers which kind of viewer to build or expect.
constexpr const char* kPlain = "CardsController";
constexpr const char* kBook = "EMEAGLCardsController";

// Each test opens the hub on the inherited navigation stack, changes settings or taps rows, then
// leaves by the hub's own back button and checks what is on top, what the menu's log holds or what
// was stored.
class SettingsControllerTest : public SettingsScreenFixture {
protected:
    // Holding a reference here keeps the hub readable after it has been popped. It is null until
    // openHub() runs, so table() and goBack() need that call first.
    std::shared_ptr<SettingsController> hub;

    void SetUp() override {
        SettingsScreenFixture::SetUp();
        TouchInterfaceClasses::registerAll();
    }
    void TearDown() override {
        // The fixture lets go of its hub before the base takes down the surroundings the hub was
        // pushed into.
        hub.reset();
        SettingsScreenFixture::TearDown();
    }
    void openHub() {
        hub = std::make_shared<SettingsController>();
        push(hub);
    }
    TableView& table() { return *hub->tableView(); }
    ViewController* top() { return navigation->topViewController(); }
    // Taps the real button, so the hub's own way of leaving runs. The tests use
    // popViewController(false) only to drop a sub-screen above the hub. The hub must be on top
    // here.
    void goBack() {
        driver->tap(centerOf(*hub->backButton()));
        settle();
    }
    static void setViewer(const char* name) { listSetting(settingFlipAnimation)->setValue(name); }
    // A viewer of set "0" at its third card.
    static std::shared_ptr<CardViewer> viewerAtThirdCard(const char* kind) {
        // The current set is chosen before the viewer is built. Index 2 is the third card, so a
        // viewer that fell back to the first card would fail the comparison of card ids.
        CardSetsManager::manager().setCurrentCardSet(set("0"));
        const auto card = set("0")->getCards()->allCards().at(2);
        if (std::string(kind) == kBook) return EMEAGLCardsController::initWithSetId("0", card->cardId());
        return CardsController::initWithSetId("0", card->cardId());
    }
};

TEST_F(SettingsControllerTest, EightEntriesWithTheirTextsAndTheLanguagesFlags) {
    openHub();
    // With parentheses the vector is eight ones: eight sections of one row each. Braces would make
    // it the two numbers 8 and 1.
    EXPECT_EQ(rowsPerSection(table()), std::vector<int>(8, 1));
    for (int section = 0; section < 8; ++section) {
        SCOPED_TRACE(section);
        auto cell = table().cellForRowAtIndexPath({section, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel().text(), text("MENU_TITLE_" + std::to_string(section)));
        EXPECT_EQ(cell->reuseIdentifier(), "mainCell" + std::to_string(section));
        EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
        // Collects only image views that hold an image, so an empty one in a cell does not count
        // as a flag.
        std::vector<Rect> flags;
        for (const auto& view : cell->contentView().subviews())
            if (auto flag = std::dynamic_pointer_cast<ImageView>(view); flag && flag->image()) flags.push_back(flag->frame());
        // The three flags are 48 wide with gaps of 4: 200 + 48 + 4 = 252, and 252 + 48 + 4 = 304.
        if (section == SettingsController::kLanguage)
            EXPECT_EQ(flags, (std::vector<Rect>{{200, 5, 48, 32}, {252, 5, 48, 32}, {304, 5, 48, 32}}));
        else
            EXPECT_TRUE(flags.empty());
    }
}

TEST_F(SettingsControllerTest, AppearingLeavesTheBreadcrumbAndShowsTheBar) {
    // Hidden beforehand, so that a visible bar at the end can only come from the hub's appearing.
    navigation->setNavigationBarHidden(true, false);
    openHub();
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
              SettingsController::kBreadcrumb);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(SettingsControllerTest, OverTheMenuGoingBackOnlyPopsWithoutMusicCalls) {
    auto root = navigation->viewControllers().front();
    openHub();
    goBack();
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ViewController>>{root});
    EXPECT_TRUE(menu->calls.empty());
}

TEST_F(SettingsControllerTest, OverAnAlphabetTableTheMusicPlaysAndGoingBackSwapsTheTableTheDeviceWants) {
    loadCatalogue();
    CardSetsManager::manager().setCurrentCardSet(set("0"));
    struct Case {
        bool openGLBelow;
        bool tablet;
        const char* setting;
        bool openGLAfter;
    };
    // The OpenGL table is expected only on a phone with the book setting. The table underneath at
    // the start does not change that, so both kinds are tried as the starting point.
    for (const Case& c : {Case{false, false, kBook, true}, Case{false, true, kBook, false},
                          Case{false, false, kPlain, false}, Case{true, false, kPlain, false},
                          Case{true, false, kBook, true}, Case{true, true, kBook, false}}) {
        SCOPED_TRACE(std::string(c.openGLBelow ? "OpenGL" : "plain") + (c.tablet ? " tablet " : " phone ") + c.setting);
        // Each case gets its own window, so the root is read after this call. The log is emptied
        // because the exact lists below would otherwise include the previous case's calls.
        makeWindow(c.tablet);
        menu->calls.clear();
        auto root = navigation->viewControllers().front();
        std::shared_ptr<ViewController> below;
        if (c.openGLBelow) below = EAGLTableController::init();
        else below = MLTableController::init();
        push(below);
        openHub();
        EXPECT_EQ(menu->calls, std::vector<std::string>{"ForcePlay"});
        // Covered and uncovered, the hub asks no more.
        tapRow(table(), {SettingsController::kSound, 0});
        navigation->popViewController(false);
        settle();
        // Changed while the table is already covered by the hub, so the choice has to be made on
        // the way back and not when the hub opened.
        setViewer(c.setting);
        goBack();
        EXPECT_EQ(menu->calls, (std::vector<std::string>{"ForcePlay", "ForceStop"}));
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_EQ(navigation->viewControllers().front(), root);
        ASSERT_TRUE(top());
        // typeid of the dereferenced pointer compares the exact class, where a dynamic_cast would
        // also accept a subclass.
        EXPECT_EQ(typeid(*top()) == typeid(EAGLTableController), c.openGLAfter);
        EXPECT_EQ(typeid(*top()) == typeid(MLTableController), !c.openGLAfter);
        // The same object must remain when its kind is already right, and a new one must replace
        // it otherwise. Since below still owns the old table, a new one cannot reuse its address
        // and pass for it.
        EXPECT_EQ(top() == below.get(), c.openGLBelow == c.openGLAfter);
    }
}

TEST_F(SettingsControllerTest, GoingBackOverAViewerOpensTheWantedOneOnTheSameCard) {
    loadCatalogue();
    struct Case {
        const char* below;
        const char* setting;
    };
    for (const Case& c : {Case{kPlain, kBook}, Case{kBook, kPlain}, Case{kPlain, kPlain}, Case{kBook, kBook}}) {
        SCOPED_TRACE(std::string(c.below) + " with " + c.setting);
        makeWindow(false);
        menu->calls.clear();
        auto root = navigation->viewControllers().front();
        auto viewer = viewerAtThirdCard(c.below);
        // Noted before the hub opens, as the reference for the card shown after the swap.
        const auto card = viewer->currentCard();
        push(viewer);
        openHub();
        setViewer(c.setting);
        goBack();
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_EQ(navigation->viewControllers().front(), root);
        auto* landed = dynamic_cast<CardViewer*>(top());
        ASSERT_TRUE(landed);
        // Equal names mean the viewer is left alone, different names mean another object. The
        // comparison goes through std::string so that it is the text that counts, not the
        // pointers.
        EXPECT_EQ(std::string(c.below) == c.setting, landed == viewer.get());
        EXPECT_EQ(typeid(*landed) == typeid(EMEAGLCardsController), std::string(c.setting) == kBook);
        ASSERT_TRUE(landed->currentCard());
        EXPECT_EQ(landed->currentCard()->cardId(), card->cardId());
        EXPECT_TRUE(menu->calls.empty());
    }
}

TEST_F(SettingsControllerTest, OverAViewerOfAnEmptyDeckGoingBackOnlyPops) {
    loadCatalogue();
    // A set without cards leaves the viewer with no current card to carry over, so it stays
    // although the setting asks for the other kind.
    CardSetsManager::manager().setCurrentCardSet(std::make_shared<CardSet>());
    auto viewer = CardsController::init();
    ASSERT_FALSE(viewer->currentCard());
    push(viewer);
    openHub();
    setViewer(kBook);
    goBack();
    EXPECT_EQ(top(), viewer.get());
}

TEST_F(SettingsControllerTest, ChangesAreSavedWhenASubScreenCoversTheHubAndWhenItLeaves) {
    openHub();
    switchSetting(settingMusicOn)->setValue(false);
    tapRow(table(), {SettingsController::kSound, 0});
    ASSERT_TRUE(dynamic_cast<SoundSettingsController*>(top()));
    EXPECT_FALSE(storedSettingValue(settingMusicOn).boolValue());
    navigation->popViewController(false);
    settle();
    switchSetting(settingMusicOn)->setValue(true);
    // The stored value is still the one saved when the sound screen covered the hub: changing a
    // setting does not write it, going off screen does.
    EXPECT_FALSE(storedSettingValue(settingMusicOn).boolValue());
    goBack();
    EXPECT_TRUE(storedSettingValue(settingMusicOn).boolValue());
}

TEST_F(SettingsControllerTest, EntriesPushTheirScreensAndTheLanguagePickerReportsToTheHub) {
    openHub();
    // The type is read before the pop, while the controller is surely alive. Returning the
    // reference is fine afterwards, because type_info objects last until the program ends.
    auto opens = [&](int entry) -> const std::type_info& {
        tapRow(table(), {entry, 0});
        const std::type_info& opened = typeid(*top());
        navigation->popViewController(false);
        settle();
        return opened;
    };
    EXPECT_EQ(opens(SettingsController::kSound), typeid(SoundSettingsController));
    EXPECT_EQ(opens(SettingsController::kAlphabets), typeid(AlphabetsSettingsController));
    EXPECT_EQ(opens(SettingsController::kPairs), typeid(MatchSettingsController));
    EXPECT_EQ(opens(SettingsController::kTriples), typeid(MatchSettingsController3));
    EXPECT_EQ(opens(SettingsController::kQuads), typeid(MatchSettingsController4));
    EXPECT_EQ(opens(SettingsController::kAbout), typeid(AboutSettingsController));
    tapRow(table(), {SettingsController::kLanguage, 0});
    auto* picker = dynamic_cast<ValueListSettingController*>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->key(), settingAppLanguage);
    // The cast gives the address of the hub's delegate part, which may differ from the address of
    // the hub itself.
    EXPECT_EQ(picker->delegate().get(), static_cast<ValueListSettingControllerDelegate*>(hub.get()));
    tapRow(*picker->tableView(), {0, 1});  // English
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(LanguageHandler::manager().curLang(), "eng");
    EXPECT_EQ(hub->title(), text("SETTINGS"));
    // Literal English here and in the row check, so a lookup that stayed in the old language could
    // not agree with itself and pass.
    EXPECT_EQ(hub->backButton()->title(), "Back");
    EXPECT_EQ(rowText(table(), {0, 0}), "Sound");
}

TEST_F(SettingsControllerTest, TheResetAlertResetsOnYesAndTheRowsFollowTheRestoredLanguage) {
    openHub();
    LanguageHandler::manager().setLanguage(1);
    listSetting(settingAppLanguage)->selectValueAtIndex(1);
    switchSetting(settingMusicOn)->setValue(false);
    // Called by hand in place of the picker's report, so the hub shows English before its title is
    // noted for comparison.
    hub->valueChanged();
    const std::string englishTitle = hub->title();

    struct Answer {
        int button;
        bool resets;
    };
    // No comes first because it must leave everything as it was: the second pass needs the music
    // still off and the language still English to show that Yes restores them.
    for (const Answer& answer : {Answer{0, false}, Answer{1, true}}) {
        SCOPED_TRACE(answer.button);
        tapRow(table(), {SettingsController::kReset, 0});
        ASSERT_TRUE(driver->alertVisible());
        EXPECT_EQ(driver->alert().title, text("WARNING"));
        EXPECT_EQ(driver->alert().message, text("ARE_YOU_SURE_SETS"));
        EXPECT_EQ(driver->alert().buttons, (std::vector<std::string>{text("NO"), text("YES")}));
        ASSERT_TRUE(driver->answerAlert(answer.button));
        settle();
        // The music was switched off above, so it reads true only once the reset has restored it:
        // false after button 0, true after button 1.
        EXPECT_EQ(switchSetting(settingMusicOn)->value(), answer.resets);
        EXPECT_EQ(LanguageHandler::manager().curLang(), answer.resets ? "rus" : "eng");
        EXPECT_EQ(hub->title() == englishTitle, !answer.resets);
    }
    // The loop ends on Yes, so these lookups run in the restored language and the title, back
    // button and rows must all have followed it.
    EXPECT_EQ(hub->title(), text("SETTINGS"));
    EXPECT_EQ(hub->backButton()->title(), text("BACK"));
    EXPECT_EQ(rowText(table(), {0, 0}), text("MENU_TITLE_0"));
}

}  // namespace
