#pragma once
// The main menu over the bundle's catalogue in a temporary home, with the device globals of the
// driver's tablet window, and the catalogue's set of a name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CatalogueTestSupport.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "menu/MainMenu4.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "support/DeviceGlobals.h"

namespace app_test {

class RootScreenFixture : public ::testing::Test {
protected:
    platform::test::TempHome home;
    platform::ui::TestDriver driver;
    testsupport::DeviceGlobals globals{true, 1};
    std::shared_ptr<MainMenu4> menu;
    std::shared_ptr<platform::ui::NavigationController> navigation;

    void SetUp() override {
        TouchInterfaceClasses::registerAll();
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
        menu = MainMenu4::init();
        navigation = std::make_shared<platform::ui::NavigationController>(menu);
        navigation->setNavigationBarHidden(true, false);  // as the start-up has it
        driver.show(navigation);
    }
    void TearDown() override { cards_test::waitForCatalogue(); }

    std::shared_ptr<CardSet> setNamed(const std::string& name) const {
        for (const auto& set : CardSetsManager::manager().cardSets())
            if (set->name() == name) return set;
        ADD_FAILURE() << "no set named " << name;
        return nullptr;
    }
};

}  // namespace app_test
