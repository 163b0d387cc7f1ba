#include <gtest/gtest.h>

#include <algorithm>

#include "CardsControllerTestSupport.h"
#include "cards/CardViewerFactory.h"
#include "platform/foundation/Log.h"

using namespace viewer_test;

namespace {
using CardViewerFactoryTest = ViewerFixture;

bool logged(const platform::Log::Capture& log, const std::string& text) {
    auto lines = log.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
}  // namespace

TEST_F(CardViewerFactoryTest, TheSettingNamesTheViewerAndAnUnknownNameGivesTheSingleCardViewer) {
    const std::string third = set("0")->cards()[2]->cardId();
    struct Case {
        std::string name;
        bool known;
    };
    for (const Case& c : {Case{"CardsController", true}, Case{"EMEAGLCardsController", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        setValue(settingFlipAnimation, c.name);
        EXPECT_EQ(CardViewerFactory::viewerClassName(), c.name);
        platform::Log::Capture log;
        auto viewer = CardViewerFactory::viewer();
        EXPECT_TRUE(std::dynamic_pointer_cast<CardsController>(viewer));
        EXPECT_EQ(viewer->currentCard(), set("0")->cards()[0]);
        EXPECT_EQ(logged(log, "No card viewer named \"" + c.name + "\""), !c.known);

        auto at = CardViewerFactory::viewerWithSetId("0", third);
        EXPECT_TRUE(std::dynamic_pointer_cast<CardsController>(at));
        EXPECT_EQ(at->currentCard()->cardId(), third);
    }
}
