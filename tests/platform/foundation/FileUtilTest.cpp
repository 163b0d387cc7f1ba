/*
 * Checks the foundation helpers for files, folders, settings, texts and Unicode against real
 * temporary folders, environment variables and short UTF-8 strings. File tests work in a TempDir
 * of their own and build the tree they need by writing files into it. Paths are checked under a
 * TempHome, which moves the data roots away from the user's. The settings test changes the
 * environment of the whole process, so it clears its variable before and after use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Unicode.h"
#include "platform/testing/TestSupport.h"

using namespace platform;

TEST(FileUtil, WalkIsDepthFirstFolderBeforeContents) {
    test::TempDir dir;
    // Missing parent folders are created along the way, so this one call also makes a and a/b.
    FileUtil::writeFileAtomically(dir.file("a/b/c.txt"), "c");
    FileUtil::writeFileAtomically(dir.file("a/d.txt"), "d");
    FileUtil::writeFileAtomically(dir.file("e.txt"), "e");
    std::vector<std::string> seen;
    FileUtil::walk(dir.path(), [&](const std::string& rel, bool isDir) {
        // rel is relative to the folder being walked, without a leading slash; the slash added
        // here only marks folders in the expected list.
        seen.push_back(rel + (isDir ? "/" : ""));
        return true;
    });
    // Names come in sorted order at each level, and a/b is finished before a/d.txt is reached.
    EXPECT_EQ(seen, (std::vector<std::string>{"a/", "a/b/", "a/b/c.txt", "a/d.txt", "e.txt"}));

    seen.clear();
    FileUtil::walk(dir.path(), [&](const std::string& rel, bool isDir) {
        seen.push_back(rel);
        // False for a folder keeps the walk out of it but does not end the walk: e.txt, which
        // comes after a, is still seen.
        return !isDir;  // skip every folder's contents
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "e.txt"}));
}

TEST(FileUtil, CopyRecursiveAndRemove) {
    test::TempDir dir;
    FileUtil::writeFileAtomically(dir.file("src/x/y.txt"), "y");
    ASSERT_TRUE(FileUtil::copyRecursive(dir.file("src"), dir.file("dst")));
    // A missing copy reads as an empty text here and fails the comparison, instead of an empty
    // optional being opened.
    EXPECT_EQ(FileUtil::readFile(dir.file("dst/x/y.txt")).value_or(""), "y");
    EXPECT_FALSE(FileUtil::copyRecursive(dir.file("nothing"), dir.file("dst2")));
    // Takes the folder with everything in it.
    EXPECT_TRUE(FileUtil::remove(dir.file("dst")));
    EXPECT_FALSE(FileUtil::exists(dir.file("dst")));
    // Removing what is no longer there counts as a failure.
    EXPECT_FALSE(FileUtil::remove(dir.file("dst")));
}

TEST(FileUtil, ExtendedAttributeOnAFolder) {
    test::TempDir dir;
    // Not every file system stores such attributes, so a failure to set one skips the test. The
    // value is one raw byte, not the character 1.
    if (!FileUtil::setExtendedAttribute(dir.path(), "com.apple.MobileBackup", std::string(1, '\1')))
        GTEST_SKIP() << "file system without user extended attributes";
    EXPECT_EQ(FileUtil::extendedAttribute(dir.path(), "com.apple.MobileBackup"), std::string(1, '\1'));
}

TEST(Paths, HomeOverridePlacesTheDataRoots) {
    test::TempHome home;
    EXPECT_EQ(Paths::caches(), home.path() + "/Caches");
    EXPECT_EQ(Paths::documents(), home.path() + "/Documents");
    EXPECT_EQ(Paths::preferences(), home.path() + "/Preferences");
    // The folder itself must exist, not just its path be known.
    EXPECT_TRUE(FileUtil::isDirectory(Paths::caches()));
    EXPECT_FALSE(Bundle::version().empty());
    EXPECT_FALSE(Bundle::pathForResource("Info.plist").empty());
    // An unknown resource gives an empty path, not a path that leads nowhere.
    EXPECT_TRUE(Bundle::pathForResource("no-such-resource.bin").empty());
}

TEST(BuildSettings, EnvironmentOverridesAndNamesAreDerived) {
    // An underscore goes before each new word, a run of capitals such as URL counts as one word,
    // and a digit stays with the word before it, as in KEY1.
    EXPECT_EQ(BuildSettings::environmentName("SetServerURL"), "ALPHABET_CARDS_SET_SERVER_URL");
    EXPECT_EQ(BuildSettings::environmentName("AnalyticsKey1"), "ALPHABET_CARDS_ANALYTICS_KEY1");
    EXPECT_EQ(BuildSettings::environmentName("CrashReportURL"), "ALPHABET_CARDS_CRASH_REPORT_URL");
    ::unsetenv("ALPHABET_CARDS_SET_SERVER_URL");
    EXPECT_EQ(BuildSettings::get("SetServerURL"), "");
    ::setenv("ALPHABET_CARDS_SET_SERVER_URL", "http://127.0.0.1:9/", 1);
    // The variable was set after an earlier call for the same name, so the environment must be
    // looked at on each call and not remembered.
    EXPECT_EQ(BuildSettings::get("SetServerURL"), "http://127.0.0.1:9/");
    ::unsetenv("ALPHABET_CARDS_SET_SERVER_URL");
}

TEST(LocalizedStrings, MissingKeyGivesTheKey) {
    LocalizedStrings::setLanguage("en");
    // A missing text shows up as its key instead of as nothing.
    EXPECT_EQ(LocalizedStrings::get("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
    LocalizedStrings::setLanguage("");
}

TEST(Unicode, NormalisesAndFoldsCyrillic) {
    // The bytes are the letter U+0415 followed by the combining diaeresis U+0308, which normalise
    // to the single character U+0401.
    EXPECT_EQ(Unicode::toNFC("\xD0\x95\xCC\x88"), "Ё");
    // The two foldings are compared with each other, so the test does not fix which form folding
    // gives.
    EXPECT_EQ(Unicode::foldCase("ЁЖ"), Unicode::foldCase("ёж"));
    EXPECT_EQ(Unicode::toUpper("ёж"), "ЁЖ");
    // 0xC3 opens a two-byte sequence whose second byte is missing.
    EXPECT_FALSE(Unicode::isValidUTF8("\xC3"));
}

TEST(Unicode, LettersAndDigitsOfAnyScript) {
    struct Case {
        std::string text;
        bool expected;
    };
    // A combining mark is accepted after a letter but not at the start. The last text is built
    // with its length of 3, as the literal alone would end at the zero byte and pass as "a".
    const Case cases[] = {
        {"abc12", true},     {"Ёж", true},          {"\xD0\x95\xCC\x88", true},  // E + combining diaeresis
        {"set_1-tmp", true}, {"", false},           {"a b", false},
        {"a/b", false},      {"..", false},         {"\xCC\x88", false},  // a mark with nothing before it
        {"\xC3", false},     {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Unicode::isLettersAndDigits(c.text, "_-"), c.expected) << c.text;
    EXPECT_FALSE(Unicode::isLettersAndDigits("a_b"));  // only what the caller allows
}

TEST(FileUtil, ModificationTimeIsReadAndSetToTheSecondAndFraction) {
    test::TempDir dir;
    const std::string file = dir.file("page.html");
    std::string error;
    // A missing file has no time at all, and the reason is given in error.
    EXPECT_EQ(FileUtil::modificationTime(file, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // Setting the time must not create the file.
    EXPECT_FALSE(FileUtil::setModificationTime(file, 1.0));
    ASSERT_TRUE(FileUtil::writeFileAtomically(file, "x"));
    // Zero is a valid time, so -1 stands for failure below. The fraction 0.25 has an exact binary
    // form and does not blur the comparison.
    for (double when : {0.0, 1700000000.0, 1700000000.25}) {
        ASSERT_TRUE(FileUtil::setModificationTime(file, when));
        EXPECT_DOUBLE_EQ(FileUtil::modificationTime(file).value_or(-1), when);
    }
}
