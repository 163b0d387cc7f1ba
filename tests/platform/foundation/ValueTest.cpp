/*
 * Pins down how a Value reads when its type is not the one asked for, and how copies behave. The
 * as... readers are strict and give a fallback, while the ...Value readers convert between text,
 * numbers and flags. Lookups that miss yield a null Value instead of failing.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Value.h"

using platform::Value;

TEST(Value, WrongTypeGivesFallbackNotCrash) {
    Value s("text");
    EXPECT_EQ(s.asInt(7), 7);
    EXPECT_TRUE(s.asArray().empty());
    EXPECT_TRUE(s["key"].isNull());
    EXPECT_TRUE(s.at(3).isNull());
    EXPECT_FALSE(s.asBool(false));

    Value n(42);
    EXPECT_EQ(n.asString(), "");
    EXPECT_EQ(n.asString("none"), "none");
    EXPECT_DOUBLE_EQ(n.asReal(), 42.0);
    // Each missed lookup gives a null Value that can itself be looked into, so callers need no
    // check between steps.
    EXPECT_TRUE(Value()["a"]["b"].at(2)["c"].isNull());

    // A real that no integer can hold (a number from outside, say) is no integer either.
    for (double big : {1e300, -1e19, 9223372036854775808.0})
        EXPECT_EQ(Value(big).asInt(7), 7) << big;
    // The range is closed below and open above: -2^63 is exactly INT64_MIN and is taken, while
    // 2^63 is one past INT64_MAX and gives the fallback.
    EXPECT_EQ(Value(-9223372036854775808.0).asInt(7), INT64_MIN);
    EXPECT_EQ(Value(2.9).intValue(), 2);
}

TEST(Value, LooseReadsFollowPropertyListConventions) {
    struct Case {
        Value v;
        bool b;
        int64_t i;
        std::string s;
    };
    // The three readings are independent: "YES" is true but reads as 0, and " 12" gives 12 while
    // its text keeps the space.
    const Case cases[] = {
        {Value("YES"), true, 0, "YES"},  {Value("1"), true, 1, "1"},   {Value("0"), false, 0, "0"},
        {Value("no"), false, 0, "no"},   {Value(" 12"), true, 12, " 12"}, {Value(3), true, 3, "3"},
        {Value(true), true, 1, "1"},     {Value(0.0), false, 0, "0"},  {Value(), false, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.boolValue(), c.b) << c.v.describe();
        EXPECT_EQ(c.v.intValue(), c.i) << c.v.describe();
        EXPECT_EQ(c.v.stringValue(), c.s) << c.v.describe();
    }
    // A real as text keeps every digit it has, and no more.
    const std::pair<double, const char*> reals[] = {
        {1.5, "1.5"}, {0.1, "0.1"}, {-2, "-2"}, {1234567.5, "1234567.5"}, {1700000000.25, "1700000000.25"}};
    for (const auto& [real, text] : reals) EXPECT_EQ(Value(real).stringValue(), text);
}

TEST(Value, CopiesAreIndependentAfterMutation) {
    Value a = Value::dictionary({{"list", Value::array({1, 2})}});
    Value b = a;
    b.set("x", "y");
    Value list = b["list"];
    list.append(3);
    // Appending changed only the local copy, so the list has to be stored back before b sees three
    // items.
    b.set("list", list);
    EXPECT_FALSE(a.contains("x"));
    EXPECT_EQ(a["list"].size(), 2u);
    EXPECT_EQ(b["list"].size(), 3u);
    EXPECT_NE(a, b);
    b.erase("x");
    b.set("list", Value::array({1, 2}));
    // Equality goes by content: once b holds the same entries again, it equals a despite its
    // separate history.
    EXPECT_EQ(a, b);
}
