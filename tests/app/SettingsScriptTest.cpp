// The real executable on a tablet, offscreen in a temporary home that starts in Russian, driven by a
// test script: the carousel, the settings hub, the language entry, English, back twice to the
// carousel in English order with English titles.
#include <gtest/gtest.h>

#include "AppProcessSupport.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"
#include "support/StoredSettings.h"

using apptest::AppProcess;
using platform::Value;
using testsupport::storedSettingValue;

TEST(SettingsScript, EnglishChosenInTheHubRebuildsTheCarouselAndIsStoredAndSaved) {
    platform::test::TempDir home;
    ASSERT_TRUE(platform::PropertyList::writeFile(home.path() + "/Preferences/defaults.plist",
                                                  Value::dictionary({{"currentLang", "rus"}})));
    // Tablet points: the start button, the carousel's settings button, the hub's language row, the
    // picker's English row and the back buttons; the titles at the bar's middle, a row's text at
    // its left. Each screen's slide is waited out before the next tap.
    const std::string script = home.path() + "/script.txt";
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(script,
                                                        "tap 512 683\n"
                                                        "wait-text 512 640 ^Русская.азбука$ 5\n"
                                                        "wait 1\n"
                                                        "tap 908 660\n"
                                                        "wait-text 512 22 ^Настройки$ 5\n"
                                                        "wait-text 60 91 ^Звук$ 5\n"
                                                        "wait 1\n"
                                                        "tap 600 565\n"
                                                        "wait-text 512 22 ^Язык$ 5\n"
                                                        "wait 1\n"
                                                        "tap 600 119\n"
                                                        "wait-text 512 22 ^Language$ 5\n"
                                                        "wait 0.5\n"
                                                        "tap 45 21\n"
                                                        "wait-text 512 22 ^Settings$ 5\n"
                                                        "wait-text 60 91 ^Sound$ 5\n"
                                                        "wait 1\n"
                                                        "tap 40 21\n"
                                                        // The same set in the centre, by its English title; in
                                                        // English the English set comes before it.
                                                        "wait-text 512 640 ^Russian.alphabet$ 5\n"
                                                        "wait 1\n"
                                                        "drag 300 330 600 330 0.3\n"
                                                        "wait-text 512 640 ^English.alphabet$ 5\n"
                                                        "quit\n"));
    AppProcess app(home.path(), {{"ALPHABET_CARDS_TEST_SCRIPT", script}, {"ALSOFT_DRIVERS", "null"}},
                   {"--device", "tablet"});
    auto exit = app.wait(60);
    ASSERT_TRUE(exit.clean()) << app.log();

    auto stored = apptest::defaults(home.path());
    const std::string workingCopy = home.path() + "/Caches/defaultSettings.plist";
    EXPECT_EQ(stored["currentLang"].asString(), "eng");
    EXPECT_EQ(stored["lastRanBlock"].asString(), "Pelkora: Main menu screen shop");  // back on the carousel
    EXPECT_EQ(storedSettingValue("kAppLanguage", workingCopy).intValue(), 1);
    EXPECT_EQ(storedSettingValue("kGameLanguage", workingCopy).intValue(), 1);
}
