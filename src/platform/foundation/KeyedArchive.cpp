/*
 * Wraps a Value in a dictionary beside a format marker and a version, and stores it as a binary
 * property list. Unpacking returns the payload only when marker and version match and the payload
 * entry exists.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/PropertyList.h"

namespace platform {

namespace {
constexpr const char* kArchiver = "AlphabetCardsKeyedArchive";
// Compared for equality, so changing it makes unarchive refuse archives written with the former
// number.
constexpr int kVersion = 1;
}  // namespace

Data KeyedArchive::archive(const Value& root) {
    Value wrapper;
    wrapper.set("$archiver", kArchiver);
    wrapper.set("$version", kVersion);
    wrapper.set("$top", root);
    std::string bytes = PropertyList::serialize(wrapper, PropertyList::Format::Binary);
    return Data(bytes.begin(), bytes.end());
}

std::optional<Value> KeyedArchive::unarchive(const Data& bytes) {
    auto v = PropertyList::parse(std::string(bytes.begin(), bytes.end()));
    if (!v || !v->isDictionary()) return std::nullopt;
    if ((*v)["$archiver"].asString() != kArchiver || (*v)["$version"].asInt(-1) != kVersion) return std::nullopt;
    if (!v->contains("$top")) return std::nullopt;
    return (*v)["$top"];
}

}  // namespace platform
