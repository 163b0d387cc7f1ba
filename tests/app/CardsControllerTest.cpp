// The main menu opens a set in the single-card viewer when the setting names it.
#include <gtest/gtest.h>

#include "MainMenuTestSupport.h"
#include "cards/CardsController.h"
#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/settings/SettingsManager.h"

using CardsControllerTest = menu_test::MenuFixture;

// The viewer setting is written once, before the loop, and holds for both passes. Each pass opens
// one set, checks the controller now on top, its set, card and window, and then leaves it, so the
// second pass again starts from the menu.
TEST_F(CardsControllerTest, TheMenuOpensEachSetInTheViewer) {
    show();
    SettingsManager::manager().valueListSettingForKey(settingFlipAnimation)->setValue("CardsController");
    for (const auto& [name, id] : {std::pair{"Азбука", "0"}, std::pair{"English ABC", "1"}}) {
        SCOPED_TRACE(name);
        menu->goCardsForSet(CardSetsManager::manager().getSetWithId(id));
        driver->advance(1);
        auto* viewer = dynamic_cast<CardsController*>(navigation->topViewController());
        // The cast gives null for a controller of another type as well, so this must stop the test
        // before the viewer is used.
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(CardSetsManager::manager().currentCardSet()->setId(), id);
        ASSERT_TRUE(viewer->currentCard());
        EXPECT_EQ(viewer->currentCard()->set()->setId(), id);
        EXPECT_EQ(viewer->view()->window(), &driver->window());

        viewer->quit(nullptr);
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), menu.get());
    }
}
