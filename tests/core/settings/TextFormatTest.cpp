// The "%@" texts of the string table and the localized strings.
#include <gtest/gtest.h>

#include "core/settings/TextFormat.h"

TEST(TextFormat, FillsPlaceholdersInOrderAndNeverReadsPastTheArguments) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%@ is for %@!", {"A", "Ant"}, "A is for Ant!"},
        {"%@ — это %@!", {"А", "Аист"}, "А — это Аист!"},
        {"%@ and %@ and %@", {"one"}, "one and  and "},  // missing arguments stay empty
        {"Open %@?", {}, "Open ?"},
        {"no placeholder", {"left over"}, "no placeholder"},
        {"100%% sure, %@", {"yes"}, "100% sure, yes"},
        {"%d %s %", {"x"}, "%d %s %"},                   // other conversions are plain text
        {"%@", {"%@ %s %n"}, "%@ %s %n"},                // an argument is never a format
        {"%@%@", {"a", "b"}, "ab"},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextFormat::format(c.text, c.args), c.expected);
    }
}
