#pragma once
// Small builders for cards and card sets, and a device setting that is undone afterwards.

#include <memory>
#include <string>
#include <vector>

#include "core/Card.h"
#include "core/CardSet.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Value.h"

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

}  // namespace cards_test
