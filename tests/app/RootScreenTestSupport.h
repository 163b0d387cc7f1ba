#pragma once
// The stand-in root screen over the bundle's catalogue in a temporary home, with the device globals
// of the driver's tablet window, and the window point of a set's row in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/CatalogueTestSupport.h"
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

    // The window point of the row that names the set.
    platform::ui::Point rowOf(const std::string& name) const {
        const auto names = menu->shownSetNames();
        const auto at = std::find(names.begin(), names.end(), name) - names.begin();
        EXPECT_LT(size_t(at), names.size()) << name;
        auto* list = menu->view()->subviews().at(1).get();  // title, list of sets, centre button
        const auto& row = *list->subviews().at(size_t(at));
        return row.convertPointToView({row.bounds().width() / 2, row.bounds().height() / 2}, nullptr);
    }
};

}  // namespace app_test
