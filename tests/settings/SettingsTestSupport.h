#pragma once
// The settings screens' tests: a fresh home with the real bundle's settings list and string table,
// the device class, an offscreen window on the manual clock with a plain screen at the root of a
// navigation controller, and a menu stand-in that writes down the music calls it is sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CatalogueTestSupport.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "settings/BoolSettingCell.h"
#include "settings/SettingsInterfaceClasses.h"
#include "support/DeviceGlobals.h"

namespace settings_screens_test {

using namespace platform::ui;

// The main menu as LanguageHandler's delegate: every call in order.
class RecordingMenu : public LanguageHandlerDelegate {
public:
    void LanguageChanged() override { calls.push_back("LanguageChanged"); }
    void MusicChanged() override { calls.push_back("MusicChanged"); }
    void ForcePlay() override { calls.push_back("ForcePlay"); }
    void ForceStop() override { calls.push_back("ForceStop"); }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
};

inline std::string text(const std::string& key) { return LanguageHandler::manager().stringForKey(key); }
inline std::shared_ptr<BoolSwitchSetting> switchSetting(const std::string& key) {
    return SettingsManager::manager().boolSwitchSettingForKey(key);
}
inline std::shared_ptr<ValueListSetting> listSetting(const std::string& key) {
    return SettingsManager::manager().valueListSettingForKey(key);
}

class SettingsScreenFixture : public ::testing::Test {
protected:
    platform::test::TempHome home;
    std::unique_ptr<TestDriver> driver;
    std::unique_ptr<testsupport::DeviceGlobals> globals;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<RecordingMenu> menu = std::make_shared<RecordingMenu>();
    int kidModeAnnouncements = 0;
    platform::ObserverToken kidModeObserver;

    void SetUp() override {
        SettingsManager::resetForTesting();
        LanguageHandler::resetForTesting();
        LanguageHandler::manager().setLanguage(0);
        LanguageHandler::manager().setDelegate(menu);
        SettingsInterfaceClasses::registerAll();
        kidModeObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kidModeChanged, nullptr, [this](const platform::Notification&) { ++kidModeAnnouncements; });
        makeWindow(true);
    }
    void TearDown() override {
        while (Alert::answer(0)) {
        }
        closeWindow();
        LanguageHandler::manager().setDelegate(nullptr);
        if (catalogueLoaded) {
            cards_test::waitForCatalogue();
            CardSetsManager::resetForTesting();
        }
    }

    // The catalogue of the two built-in sets, unpacked into the home as the start-up does.
    void loadCatalogue() {
        for (auto [archive, folder] : {std::pair{"animals.zip", "set0"}, std::pair{"english.zip", "set1"}})
            ASSERT_TRUE(platform::ZipExtractor::extract(platform::Bundle::pathForResource(archive),
                                                        platform::Paths::caches() + "/" + folder)
                            .ok());
        CardSetsManager::resetForTesting();
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
        catalogueLoaded = true;
    }
    static std::shared_ptr<CardSet> set(const std::string& id) { return CardSetsManager::manager().getSetWithId(id); }
    bool catalogueLoaded = false;

    // A new window (tablet or phone, landscape) with a plain screen at the root of the navigation.
    void makeWindow(bool tablet, double scale = 1) {
        closeWindow();
        driver = std::make_unique<TestDriver>(tablet ? platform::Device::Idiom::Pad : platform::Device::Idiom::Phone,
                                              scale);
        globals = std::make_unique<testsupport::DeviceGlobals>(tablet, float(scale));
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver->show(navigation);
    }
    void closeWindow() {
        // Animations left running would hold the animation timer at this window's clock, which the
        // next window starts again from its beginning.
        if (driver) driver->advance(1);
        navigation.reset();
        driver.reset();
        globals.reset();
    }
    // Pushes the screen without animation and draws a frame.
    void push(const std::shared_ptr<ViewController>& screen) {
        navigation->pushViewController(screen, false);
        settle();
    }
    void settle() {
        driver->advance(0.5);
        driver->render();
    }

    static Point centerOf(View& view) {
        return view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    }
    void tapRow(TableView& table, const IndexPath& row) {
        driver->tap(driver->centerOfRow(table, row));
        settle();
    }
    static std::string rowText(TableView& table, const IndexPath& row) {
        auto cell = table.cellForRowAtIndexPath(row);
        return cell ? cell->textLabel().text() : "<no cell>";
    }
    static bool checked(TableView& table, const IndexPath& row) {
        auto cell = table.cellForRowAtIndexPath(row);
        return cell && cell->accessoryType() == TableViewCellAccessoryType::Checkmark;
    }
    static std::shared_ptr<BoolSettingCell> switchRow(TableView& table, const IndexPath& row) {
        return std::dynamic_pointer_cast<BoolSettingCell>(table.cellForRowAtIndexPath(row));
    }
    // The rows per section, as the table has them.
    static std::vector<int> rowsPerSection(TableView& table) {
        std::vector<int> rows;
        for (int s = 0; s < table.numberOfSections(); ++s) rows.push_back(table.numberOfRowsInSection(s));
        return rows;
    }
};

}  // namespace settings_screens_test
