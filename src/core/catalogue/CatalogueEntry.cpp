/*
 * Reads one set-list dictionary into a CardSet. problem() has to come first: fill() takes the
 * identifier as it stands and does not check it. text() and flag() deal with wrong types for
 * fill() and update(), so a bad value there costs one field and a log line, not the entry.
 */
#include "core/catalogue/CatalogueEntry.h"

#include <algorithm>
#include <cctype>

#include "core/catalogue/CardSet.h"
#include "core/catalogue/CatalogueName.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Unicode.h"
#include "platform/foundation/Log.h"

using platform::Log;
using platform::Value;

namespace {

void logIgnored(const Value& entry, const char* key, const Value& value) {
    Log::printf("set %s: \"%s\" is a %s; ignored", entry["id"].asString().c_str(), key, value.typeName());
}

std::string text(const Value& entry, const char* key) {
    const Value& v = entry[key];
    if (v.isString()) return v.asString();
    if (!v.isNull()) logIgnored(entry, key, v);
    return "";
}

// The platform's boolean reading of a number or a text; anything else counts as absent.
bool flag(const Value& entry, const char* key, bool absent) {
    const Value& v = entry[key];
    if (v.isNull()) return absent;
    if (v.isBool() || v.isNumber() || v.isString()) return v.boolValue();
    logIgnored(entry, key, v);
    return absent;
}

const char* explicitURLKey() {
    // The tablet test comes first, so the screen scale only matters on other devices.
    const auto& device = platform::Device::current();
    if (device.isTablet()) return setExplicitURLPad;
    return device.scale() == 2.0 ? setExplicitURLPhoneRetina : setExplicitURLPhone;
}

}  // namespace

// Gives the first obstacle found. An identifier sent as a number, such as 5, is refused rather
// than turned into text.
std::string CatalogueEntry::problem(const Value& entry) {
    if (!entry.isDictionary()) return std::string("a ") + entry.typeName() + ", not a dictionary";
    const Value& id = entry[setIdKey];
    if (!id.isString()) return "no identifier text (" + id.describe() + ")";
    if (!CatalogueName::isValidIdentifier(id.asString())) return "identifier \"" + id.asString() + "\" is not plain";
    return "";
}

void CatalogueEntry::fill(CardSet& set, const Value& entry) {
    set.setSetId(identifier(entry));
    set.setName(text(entry, setNameKey));
    set.setDesc(text(entry, setDescriptionKey));
    // The list states the opposite of the field: a missing key reads as false, so the set becomes
    // available.
    set.setAvailable(!flag(entry, setNotAvailableKey, false));
    // Unlike flag(), this reading gives false for a wrong type without a log line.
    set.setIsDownloaded(boolForServerResponse(entry[setIsDownloadedKey]));
    set.setLanguage(CardSet::languageForCode(text(entry, setLanguage)));
    set.setShopIconURL(text(entry, setShopIconURLKey));
    set.setSupportsLandscape(flag(entry, setSupportsLandscape, true));
    set.setSupportsPortrait(flag(entry, setSupportsPortrait, true));
    set.setIsFullscreen(flag(entry, setIsFullscreen, false));
    set.setExplicitURL(text(entry, explicitURLKey()));
}

// A key missing from the newer entry empties its field, because text() returns "" and the old
// value is not kept.
void CatalogueEntry::update(CardSet& set, const Value& entry) {
    set.setName(text(entry, setNameKey));
    set.setDesc(text(entry, setDescriptionKey));
    set.setShopIconURL(text(entry, setShopIconURLKey));
    set.setExplicitURL(text(entry, explicitURLKey()));
}

platform::Array CatalogueEntry::cards(const Value& entry) {
    const Value& cards = entry[setCardsKey];
    if (cards.isArray()) return cards.asArray();
    if (!cards.isNull()) logIgnored(entry, setCardsKey, cards);
    return {};
}

bool CatalogueEntry::boolForServerResponse(const Value& value) {
    if (value.isString()) {
        const std::string& s = value.asString();
        std::string l = platform::Unicode::toLower(s);
        // "TRUE" or "Yes" counts anywhere in the text, whatever its case, while "1" and "Y" must
        // be the whole text; a lone "y" is left to boolValue().
        if (l.find("true") != std::string::npos || s == "1" || l.find("yes") != std::string::npos || s == "Y")
            return true;
        return value.boolValue();
    }
    if (value.isNumber() || value.isBool()) return value.boolValue();
    return false;
}
