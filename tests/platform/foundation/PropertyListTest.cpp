/*
 * Writes property lists and keyed archives, reads them back and compares the values. One sample
 * holding every kind of value feeds both the format round trip and the file test. The rest feeds
 * in hand-written or broken input, where the parser has to return an empty result and fill the
 * error text.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"

using namespace platform;

namespace {
Value sample() {
    Value v;
    v.set("name", "Ёжик в тумане");
    v.set("count", int64_t(-5));
    // Needs more than 32 bits, so a narrowing anywhere in the round trip would show.
    v.set("big", int64_t(1) << 40);
    v.set("ratio", 0.25);
    v.set("flag", true);
    v.set("off", false);
    // The half second makes the difference between the two formats' date precision visible.
    v.set("when", Date{1700000000.5});
    // The zero byte and the 255 would not survive if the blob were handled as C text.
    v.set("blob", Data{0, 1, 2, 255});
    Value inner = Value::array({"а", 1, Value::dictionary({{"deep", Value::array({Value::array({"x"})})}})});
    v.set("list", inner);
    v.set("empty", Value(Dictionary()));
    v.set("emptyList", Value(Array()));
    return v;
}
}  // namespace

TEST(PropertyList, RoundTripsEveryTypeInBothFormats) {
    for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        std::string bytes = PropertyList::serialize(sample(), format);
        std::string error;
        auto back = PropertyList::parse(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ((*back)["name"].asString(), "Ёжик в тумане");
        EXPECT_EQ((*back)["count"].asInt(), -5);
        // XML dates keep whole seconds, binary ones fractions.
        bool xml = format == PropertyList::Format::Xml;
        EXPECT_NEAR((*back)["when"].asDate().seconds, xml ? 1700000000.0 : 1700000000.5, 1e-3);
        Value expected = sample();
        // The date was compared with a tolerance above. Putting the value read back into the
        // expected copy lets the comparison of everything else be exact, XML's lost half second
        // included.
        expected.set("when", (*back)["when"]);
        EXPECT_EQ(*back, expected) << back->describe();
    }
}

TEST(PropertyList, ReadsHandWrittenXml) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><array><dict><key>key</key><string>kSoundOn</string><key>value</key><true/>
<key>n</key><integer>3</integer><key>r</key><real>1.5</real><key>d</key><date>2001-01-01T00:00:00Z</date>
</dict></array></plist>)";
    auto v = PropertyList::parse(xml);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at(0)["key"].asString(), "kSoundOn");
    EXPECT_TRUE(v->at(0)["value"].asBool());
    EXPECT_EQ(v->at(0)["n"].asInt(), 3);
    EXPECT_DOUBLE_EQ(v->at(0)["r"].asReal(), 1.5);
    // The first moment of 2001 in UTC is 11323 days of 86400 seconds after 1970, so Date counts
    // from the Unix epoch.
    EXPECT_DOUBLE_EQ(v->at(0)["d"].asDate().seconds, 978307200.0);
}

TEST(PropertyList, MalformedInputGivesErrorNotCrash) {
    // The last two carry the binary signature. A binary list keeps its trailer in the final 32
    // bytes, so the forty 0xff bytes fill it and any count or offset taken from there is enormous.
    // The explicit length of 11 covers the signature and the three bytes after it.
    const std::string cases[] = {
        "",
        "not a plist at all",
        "<plist><dict><key>a</key></plist>",
        "<plist><array><string>unclosed</array></plist>",
        "<<<>>>",
        std::string("bplist00\x01\x02\x03", 11),
        std::string("bplist00") + std::string(40, '\xff'),
    };
    for (const auto& c : cases) {
        std::string error;
        auto v = PropertyList::parse(c, &error);
        EXPECT_FALSE(v) << "accepted: " << c;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyList, WriteFileIsAtomicAndReadable) {
    test::TempDir dir;
    // The test does not make the "sub" folder itself.
    std::string path = dir.file("sub/list.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, sample()));
    auto back = PropertyList::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["name"].asString(), "Ёжик в тумане");
    int leftovers = 0;
    FileUtil::walk(dir.path(), [&](const std::string& rel, bool) {
        // A name with this marker would be a temporary file that the atomic write left behind.
        if (rel.find(".tmp.") != std::string::npos) ++leftovers;
        return true;
    });
    EXPECT_EQ(leftovers, 0);
    std::string error;
    EXPECT_FALSE(PropertyList::readFile(dir.file("missing.plist"), &error));
    // The error has to name the file, so that a failed read can be traced from the message alone.
    EXPECT_NE(error.find("missing.plist"), std::string::npos);
}

TEST(KeyedArchive, RoundTripAndRejectsForeignBytes) {
    Value record = Value::dictionary({{"source", "https://example.org"}, {"shareAlike", true}});
    Data bytes = KeyedArchive::archive(record);
    auto back = KeyedArchive::unarchive(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);

    EXPECT_FALSE(KeyedArchive::unarchive(Data{1, 2, 3}));
    // A well-formed binary list of the very same record is still refused: unarchive wants the
    // archive's own structure, not just a list that parses.
    std::string plain = PropertyList::serialize(record, PropertyList::Format::Binary);
    EXPECT_FALSE(KeyedArchive::unarchive(Data(plain.begin(), plain.end())));
    EXPECT_FALSE(KeyedArchive::unarchive(Data()));
}
