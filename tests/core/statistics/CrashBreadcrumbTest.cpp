/*
 * Checks the text naming the last screen entered, with an optional detail in double square
 * brackets, and its storage in the user defaults. Entering a screen drops the detail unless the
 * second argument is true. The values must reach the disk at once, as a crashed process gets no
 * later chance to save them.
 */
#include "core/statistics/CrashBreadcrumb.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"

using namespace platform;

TEST(CrashBreadcrumb, EnteringAScreenAndTheErrorText) {
    test::TempHome home;
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(CrashBreadcrumb::errorText(), "no breadcrumb");

    CrashBreadcrumb::enter("Pelkora: Cards controller - opengl");
    CrashBreadcrumb::setDetail("3 opengl errors: 0x500 0x501 0x502 ");
    EXPECT_EQ(CrashBreadcrumb::errorText(), "Pelkora: Cards controller - opengl [[3 opengl errors: 0x500 0x501 0x502 ]]");

    CrashBreadcrumb::enter("Pelkora: Main menu screen shop", true);  // the main menu keeps the detail
    EXPECT_EQ(CrashBreadcrumb::errorText(), "Pelkora: Main menu screen shop [[3 opengl errors: 0x500 0x501 0x502 ]]");

    // Taken before entering, so the stored date can only be slightly later; five seconds allow for
    // a slow run.
    double before = Clock::wallTime();
    CrashBreadcrumb::enter("Kastrelio: Game");
    EXPECT_EQ(CrashBreadcrumb::errorText(), "Kastrelio: Game");

    // Written through to disk, as the next start (after a crash) reads it.
    defaults.reloadFromDisk();
    EXPECT_EQ(defaults.stringForKey("lastRanBlock"), "Kastrelio: Game");
    EXPECT_FALSE(defaults.hasKey("crashAddInfo"));
    Value date = defaults.objectForKey("crashDate");
    ASSERT_TRUE(date.isDate());
    EXPECT_NEAR(date.asDate().seconds, before, 5);
}
