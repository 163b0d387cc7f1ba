/*
 * Checks how the flip animation setting chooses between the single-card viewer and the book. Each
 * name is stored, read back, and used to make a viewer both with no arguments and for a given
 * card; the type is then found by casting. An unknown name must still give a working viewer and
 * leave a line in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewerTestSupport.h"
#include "cards/CardViewerFactory.h"
#include "cards/EMEAGLCardsController.h"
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
    enum class Gives { Single, Book, Fallback };
    struct Case {
        std::string name;
        Gives gives;
    };
    // The prefix EMEAGL, matched with case, picks the book: EMEAGLAnyBook opens it, emeaglCards
    // does not. CardsController has to match in full, as CardsControllerX falls back.
    const Case cases[] = {
        {"CardsController", Gives::Single}, {"EMEAGLCardsController", Gives::Book}, {"EMEAGL", Gives::Book},
        {"EMEAGLAnyBook", Gives::Book},     {"CardsControllerX", Gives::Fallback},  {"emeaglCards", Gives::Fallback},
        {"", Gives::Fallback},
    };
    auto isBook = [](const std::shared_ptr<CardViewer>& viewer) {
        return std::dynamic_pointer_cast<EMEAGLCardsController>(viewer) != nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(settingFlipAnimation, c.name);
        EXPECT_EQ(CardViewerFactory::viewerClassName(), c.name);
        platform::Log::Capture log;
        auto viewer = CardViewerFactory::viewer();
        EXPECT_EQ(isBook(viewer), c.gives == Gives::Book);
        // Also shows that the book viewer is not a CardsController, so the two casts cannot both
        // succeed.
        EXPECT_EQ(std::dynamic_pointer_cast<CardsController>(viewer) != nullptr, c.gives != Gives::Book);
        EXPECT_EQ(viewer->currentCard(), set("0")->cards()[0]);
        EXPECT_EQ(logged(log, "No card viewer named \"" + c.name + "\""), c.gives == Gives::Fallback);

        auto at = CardViewerFactory::viewerWithSetId("0", third);
        EXPECT_EQ(isBook(at), c.gives == Gives::Book);
        EXPECT_EQ(at->currentCard()->cardId(), third);
    }
}

TEST_F(CardViewerFactoryTest, TheDefaultSettingOpensTheBook) {
    EXPECT_EQ(CardViewerFactory::viewerClassName(), "EMEAGLCardsController");
    EXPECT_TRUE(std::dynamic_pointer_cast<EMEAGLCardsController>(CardViewerFactory::viewer()));
}
