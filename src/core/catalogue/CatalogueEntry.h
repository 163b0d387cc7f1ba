#pragma once
// Reading one entry of a set list (the bundle's "sets" list or a server's): which entries can be used,
// and the set fields they give. Values of the wrong type count as absent, with a log line.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class CardSet;

class CatalogueEntry {
public:
    // Why the entry cannot be used ("" when it can): no dictionary, or no plain identifier text.
    static std::string problem(const platform::Value& entry);
    static std::string identifier(const platform::Value& entry) { return entry["id"].asString(); }

    // Every field of a new set: identifier, name, description, available, downloaded, language, picture
    // address, orientations, full screen and the archive address of this device class.
    static void fill(CardSet& set, const platform::Value& entry);
    // The fields a newer list may change on a set that is not downloaded: name, description and addresses.
    static void update(CardSet& set, const platform::Value& entry);
    // The entry's card dictionaries; none when "cards" is missing or no array.
    static platform::Array cards(const platform::Value& entry);

    // Lenient reading of a flag from a list or a server reply.
    static bool boolForServerResponse(const platform::Value& value);
};
