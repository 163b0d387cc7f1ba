#pragma once
// The main menu as the start-up makes it, in a navigation controller with its bar hidden, over the
// bundle's catalogue in a temporary home, on one device class with the manual clock, Russian
// interface, both analytics services recording.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/CatalogueTestSupport.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "games/GamesInterfaceClasses.h"
#include "menu/MainMenu4.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "support/DeviceGlobals.h"
#include "support/RecordingAnalytics.h"

namespace menu_test {

struct MenuEnvironment {
    platform::test::TempHome home;
    testsupport::DeviceGlobals globals;
    std::unique_ptr<platform::ui::TestDriver> driver;
    testsupport::AnalyticsScope analytics;
    std::shared_ptr<MainMenu4> menu;
    std::shared_ptr<platform::ui::NavigationController> navigation;

    // beforeMenu runs in the new home before the menu is made (user defaults, settings).
    explicit MenuEnvironment(platform::Device::Idiom idiom = platform::Device::Idiom::Pad,
                             const std::function<void()>& beforeMenu = nullptr, bool showNow = true)
        : globals(idiom == platform::Device::Idiom::Pad, 1) {
        driver = std::make_unique<platform::ui::TestDriver>(idiom);
        TouchInterfaceClasses::registerAll();
        GamesInterfaceClasses::registerAll();
        LanguageHandler::manager().setLanguage(0);
        MainMenu4::resetOncePerProcessForTesting();
        cards_test::restartCatalogue();
        EXPECT_TRUE(cards_test::waitForCatalogue());
        if (beforeMenu) beforeMenu();
        if (showNow) show();
    }
    ~MenuEnvironment() { cards_test::waitForCatalogue(); }

    void show() {
        menu = MainMenu4::init();
        navigation = std::make_shared<platform::ui::NavigationController>(menu);
        navigation->setNavigationBarHidden(true, false);  // as the start-up has it
        driver->show(navigation);
    }

    std::string back() const { return menu->navigationItem().backBarButtonItem()->title(); }

    // The event, with its parameter and the interface language, reached both services, and only it.
    void expectEvent(const std::string& name, const std::string& key, const std::string& value) const {
        const std::string expected = name + " {" + key + "=" + value + ", Язык интерфейса=" +
                                     LanguageHandler::manager().curLang() + "}";
        EXPECT_EQ(analytics.first->events, std::vector<std::string>{expected});
        EXPECT_EQ(analytics.second->events, std::vector<std::string>{expected});
    }
    void clearEvents() {
        analytics.first->events.clear();
        analytics.second->events.clear();
    }
};

// A tablet menu, made by the test with show() once it has set what the menu reads.
class MenuFixture : public ::testing::Test {
protected:
    std::unique_ptr<MenuEnvironment> environment;
    platform::ui::TestDriver* driver = nullptr;
    std::shared_ptr<MainMenu4> menu;
    std::shared_ptr<platform::ui::NavigationController> navigation;

    void SetUp() override {
        environment = std::make_unique<MenuEnvironment>(platform::Device::Idiom::Pad, nullptr, false);
        driver = environment->driver.get();
    }
    void TearDown() override { environment.reset(); }
    void show() {
        environment->show();
        menu = environment->menu;
        navigation = environment->navigation;
    }
    std::string back() const { return environment->back(); }
    void expectEvent(const std::string& name, const std::string& key, const std::string& value) const {
        environment->expectEvent(name, key, value);
    }
    void clearEvents() { environment->clearEvents(); }
};

}  // namespace menu_test
