// The stand-in root screen opens a set in the card viewer.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/CardsController.h"
#include "core/CatalogueTestSupport.h"
#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "menu/MainMenu4.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"

namespace {

class CardsControllerTest : public ::testing::Test {
protected:
    platform::test::TempHome home;

    void SetUp() override {
        TouchInterfaceClasses::registerAll();
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
    }
    void TearDown() override { cards_test::waitForCatalogue(); }

    // The window point of the row that names the set.
    static platform::ui::Point rowOf(MainMenu4& menu, const std::string& name) {
        const auto names = menu.shownSetNames();
        const auto at = std::find(names.begin(), names.end(), name) - names.begin();
        EXPECT_LT(size_t(at), names.size()) << name;
        auto* list = menu.view()->subviews().at(1).get();  // title, list of sets, centre button
        const auto& row = *list->subviews().at(size_t(at));
        return row.convertPointToView({row.bounds().width() / 2, row.bounds().height() / 2}, nullptr);
    }
};

}  // namespace

TEST_F(CardsControllerTest, ATapOnASetsNameInTheRootScreenOpensItInTheViewer) {
    platform::ui::TestDriver driver;
    auto menu = MainMenu4::init();
    auto navigation = std::make_shared<platform::ui::NavigationController>(menu);
    navigation->setNavigationBarHidden(true, false);  // as the start-up has it
    driver.show(navigation);

    for (const auto& [name, id] : {std::pair{"Азбука", "0"}, std::pair{"English ABC", "1"}}) {
        SCOPED_TRACE(name);
        driver.tap(rowOf(*menu, name));
        driver.advance(1);
        auto* viewer = dynamic_cast<CardsController*>(navigation->topViewController());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(CardSetsManager::manager().currentCardSet()->setId(), id);
        EXPECT_EQ(menu->currentSet()->setId(), id);
        ASSERT_TRUE(viewer->currentCard());
        EXPECT_EQ(viewer->currentCard()->set()->setId(), id);
        EXPECT_EQ(viewer->view()->window(), &driver.window());

        viewer->quit(nullptr);
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController(), menu.get());
    }
}
