/*
 * Checks that JSON text becomes the right kinds of value, that written values read back equal, and
 * that malformed text gives an error.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Json.h"

using namespace platform;

TEST(Json, ParsesObjectsArraysAndScalars) {
    // The number under "a" is one above the smallest 64-bit integer and would lose digits as a
    // double. 1e400 is beyond a double's range, yet must be read as a real and not refused.
    auto v = Json::parse(R"({"list":[1,2.5,"три",true,null,{"a":-9223372036854775807}],"set_list_id":null,"big":1e400})");
    ASSERT_TRUE(v);
    const Value& list = (*v)["list"];
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.at(0).asInt(), 1);
    EXPECT_TRUE(list.at(0).isInteger());
    EXPECT_DOUBLE_EQ(list.at(1).asReal(), 2.5);
    EXPECT_EQ(list.at(2).asString(), "три");
    EXPECT_TRUE(list.at(3).asBool());
    EXPECT_TRUE(list.at(4).isNull());
    EXPECT_EQ(list.at(5)["a"].asInt(), -9223372036854775807LL);
    // A key whose value is null is still present, unlike a missing one.
    EXPECT_TRUE(v->contains("set_list_id"));
    EXPECT_TRUE((*v)["set_list_id"].isNull());
    EXPECT_TRUE((*v)["big"].isReal());

    auto scalar = Json::parse("  \"x\" ");
    ASSERT_TRUE(scalar);
    EXPECT_EQ(scalar->asString(), "x");
    auto huge = Json::parse("123456789012345678901234567890");
    ASSERT_TRUE(huge);
    // Thirty digits do not fit in 64 bits, so the number becomes a real.
    EXPECT_TRUE(huge->isReal());
}

TEST(Json, WriteEscapesAndRoundTrips) {
    Value v;
    v.set("quote", "he said \"hi\" \\ back\nslash");
    v.set("ru", "Привет");
    v.set("none", Value());
    v.set("n", 3);
    v.set("list", Value::array({1, "a", Value::dictionary({{"k", false}})}));
    std::string text = Json::write(v);
    auto back = Json::parse(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, v);
    EXPECT_NE(text.find("\\\"hi\\\""), std::string::npos);
}

TEST(Json, MalformedInputGivesError) {
    const char* cases[] = {"", "{", "[1,2", "{\"a\" 1}", "nul", "{\"a\":1}}", "<html>", "[1,]", "\"unterminated"};
    for (const char* c : cases) {
        std::string error;
        EXPECT_FALSE(Json::parse(c, &error)) << c;
        EXPECT_FALSE(error.empty()) << c;
    }
    // Nesting this deep must end in a refusal, not in a stack overflow.
    std::string deep(100000, '[');
    EXPECT_FALSE(Json::parse(deep));
}
