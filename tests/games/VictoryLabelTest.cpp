// The victory panel's file per device class and language, its outlets and fonts, and its tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GamesTestSupport.h"
#include "core/CardsTestSupport.h"
#include "core/settings/LanguageHandler.h"
#include "core/touch/TapRecognizingView.h"
#include "games/VictoryLabel.h"
#include "games/VictoryLabelFactory.h"
#include "platform/foundation/Log.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using games_test::GameDevice;

namespace {

// One row per device class and language. Language 0 gives the Russian texts and a name without a
// language suffix, while 1 appends "_en" after the device part, so a Pad in English loads
// "VictoryLabel~ipad_en".
struct Case {
    platform::Device::Idiom idiom;
    int language;
    std::string file;
    Size size;
    std::string heading, timeCaption;
};

const Case kCases[] = {
    {platform::Device::Idiom::Phone, 0, "VictoryLabel", {260, 210}, "Молодец!", "Время"},
    {platform::Device::Idiom::Phone, 1, "VictoryLabel_en", {260, 210}, "Well done!", "Time"},
    {platform::Device::Idiom::Pad, 0, "VictoryLabel~ipad", {520, 420}, "Молодец!", "Время"},
    {platform::Device::Idiom::Pad, 1, "VictoryLabel~ipad_en", {520, 420}, "Well done!", "Time"},
};

// Counts the calls that reach it through the member pointer given to setTarget.
struct Target {
    int taps = 0;
    void restart() { ++taps; }
};

}  // namespace

TEST(VictoryLabel, EachDeviceClassAndLanguageLoadsItsFileWithEveryOutletAndTheFonts) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        // Made anew for each row, so no setting or device class carries over. fileName takes no
        // arguments and follows this shared state, so device and language have to be in place
        // before the factory is asked.
        platform::test::TempHome home;
        GameDevice device(c.idiom);
        LanguageHandler::manager().setLanguage(c.language);
        EXPECT_EQ(VictoryLabelFactory::fileName(), c.file);

        platform::Log::Capture log;
        auto panel = VictoryLabelFactory::getVictoryLabel();
        ASSERT_TRUE(panel);
        // The streamed front() runs only when the check fails, which means there is at least one
        // line to read.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(VictoryLabelFactory::sharedInstance().victoryLabel());  // handed over, not kept
        EXPECT_EQ(panel->frame().size, c.size);

        for (const auto& image : {panel->victoryLabel(), panel->clockIcon(), panel->bonusTimeIcon(),
                                  panel->bonusAimIcon(), panel->summaryIcon(), panel->recordIcon()}) {
            ASSERT_TRUE(image);
            EXPECT_TRUE(image->image());
        }
        EXPECT_TRUE(panel->delimeter());
        // Captions and values double in size on the Pad, from 12 to 24, but the heading checked
        // below stays at 36 on both.
        const double size = c.idiom == platform::Device::Idiom::Pad ? 24 : 12;
        for (const auto& label : {panel->time(), panel->timeLabel(), panel->timeBonus(), panel->timeBonusLabel(),
                                  panel->summaryLabel(), panel->totalBonus(), panel->aimBonus(), panel->aimBonusLabel(),
                                  panel->record(), panel->recordLabel()}) {
            ASSERT_TRUE(label);
            EXPECT_EQ(label->font().name(), "PTSans-Regular");
            EXPECT_EQ(label->font().size(), size);
            EXPECT_EQ(label->font().resolvedFamily(), "PT Sans");
        }
        ASSERT_TRUE(panel->topLabel());
        EXPECT_EQ(panel->topLabel()->font(), Font::named("PTSans-Bold", 36));
        EXPECT_EQ(panel->topLabel()->text(), c.heading);
        EXPECT_EQ(panel->timeLabel()->text(), c.timeCaption);
        EXPECT_EQ(panel->time()->text(), "");
        // The tap catcher lies over everything the file put in.
        EXPECT_EQ(panel->subviews().back(), panel->tapRecognizer());
    }
}

TEST(VictoryLabel, TheTapCatcherCoversThePanelAndATapAnywhereReachesTheTarget) {
    platform::test::TempHome home;
    GameDevice device(platform::Device::Idiom::Pad);
    LanguageHandler::manager().setLanguage(0);
    auto panel = VictoryLabelFactory::getVictoryLabel();
    ASSERT_TRUE(panel);
    panel->setFrame(Rect(252, 144, 520, 420));
    // The catcher's frame is in the panel's own coordinates, so it starts at 0, 0 wherever the
    // panel is placed.
    EXPECT_EQ(panel->tapRecognizer()->frame(), Rect(0, 0, 520, 420));
    device.showPlainScreen()->addSubview(panel);

    auto target = std::make_shared<Target>();
    panel->setTarget(target, &Target::restart);
    // The panel spans x 252 to 772 and y 144 to 564. The first and third points lie one unit
    // inside opposite corners, and {512, 354} is the centre (252 + 260, 144 + 210).
    const Point points[] = {{253, 145}, {512, 354}, {771, 563}, {300, 340} /* a caption */, {600, 200}};
    for (const auto& p : points) device.driver.tap(p);
    EXPECT_EQ(target->taps, 5);
    device.driver.tap({200, 100});  // beside the panel
    EXPECT_EQ(target->taps, 5);

    // A target that is gone is not kept alive and hears nothing.
    target.reset();
    // No count can be read once the target is released, so this step passes if the tap simply
    // returns.
    device.driver.tap({512, 354});
}

TEST(VictoryLabel, AMissingFileGivesALogLineAndNoPanel) {
    platform::test::TempHome home;
    cards_test::FixtureBundle bundle;  // no interface files
    GameDevice device(platform::Device::Idiom::Phone);
    // Capturing starts before the load, because the line is written while the factory looks for
    // the file.
    platform::Log::Capture log;
    EXPECT_FALSE(VictoryLabelFactory::getVictoryLabel());
    EXPECT_TRUE(log.contains("VictoryLabel"));
}
