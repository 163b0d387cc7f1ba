#pragma once
// Small builders for cards and card sets, and a device setting that is undone afterwards.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "platform/testing/TestSupport.h"

namespace cards_test {

using platform::Value;

inline Value cardEntry(const std::string& id, const std::string& letter, const std::string& name,
                       const std::string& image = "", const std::string& sound = "") {
    Value e = Value::dictionary({{"id", id}, {"letter", letter}, {"name", name}});
    if (!image.empty()) e.set("image", image);
    if (!sound.empty()) e.set("soundEntity", sound);
    return e;
}

inline std::shared_ptr<CardSet> makeSet(const std::string& id, const std::vector<Value>& cardEntries = {}) {
    auto set = std::make_shared<CardSet>();
    set->setSetId(id);
    std::vector<std::shared_ptr<Card>> cards;
    for (const auto& e : cardEntries) {
        auto card = Card::initWithDictionary(e);
        card->setSet(set);
        cards.push_back(card);
    }
    set->setCards(cards);
    return set;
}

// Pretends to be a device class for the lifetime of the object.
class DeviceScope {
public:
    DeviceScope(platform::Device::Idiom idiom, double scale)
        : idiom_(platform::Device::current().idiom()), scale_(platform::Device::current().scale()) {
        platform::Device::configure(idiom, scale);
    }
    ~DeviceScope() { platform::Device::configure(idiom_, scale_); }

private:
    platform::Device::Idiom idiom_;
    double scale_;
};

inline DeviceScope tablet(double scale = 1) { return DeviceScope(platform::Device::Idiom::Pad, scale); }
inline DeviceScope phone(double scale = 1) { return DeviceScope(platform::Device::Idiom::Phone, scale); }

// A sound file of a quiet tone (16-bit PCM in a WAV container; the players read the content, not the name).
inline void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 8000, frames = uint32_t(seconds * rate), bytes = frames * 2;
    std::string out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out += char((v >> (8 * i)) & 0xFF); };
    out += "RIFF";
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(bytes);
    for (uint32_t i = 0; i < frames; ++i) put16(uint16_t(int16_t((i % 40) < 20 ? 600 : -600)));
    platform::FileUtil::writeFileAtomically(path, out);
}

// A bundle of the real settings list and whatever set list and sounds a test writes into it, for the
// lifetime of the object.
class FixtureBundle {
public:
    FixtureBundle() {
        if (const char* prev = std::getenv("ALPHABET_CARDS_BUNDLE")) previous_ = prev;
        for (const char* file : {"Info.plist", "defaultSettings.plist", "strings.plist"})
            platform::FileUtil::copyRecursive(platform::FileUtil::join(platform::Paths::bundle(), file), dir_.file(file));
        ::setenv("ALPHABET_CARDS_BUNDLE", dir_.path().c_str(), 1);
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    ~FixtureBundle() {
        ::setenv("ALPHABET_CARDS_BUNDLE", previous_.c_str(), 1);
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    std::string path(const std::string& relative) const { return dir_.file(relative); }
    void writeSetList(const platform::Array& list) const {
        platform::PropertyList::writeFile(path("sets.plist"), Value(list));
    }

private:
    platform::test::TempDir dir_;
    std::string previous_;
};

}  // namespace cards_test
