#pragma once
// The application bundle: resources read by name and the bundle's information list (Info.plist).

#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class Bundle {
public:
    static std::string path();
    // Full path of a resource ("sets.plist", "sounds/listing1.caf"); empty when it does not exist.
    static std::string pathForResource(const std::string& relativePath);
    // Same as above, from a name and an extension ("sets", "plist").
    static std::string pathForResource(const std::string& name, const std::string& extension);
    // A value of Info.plist ("CFBundleVersion", "CFBundleDisplayName").
    static Value infoValue(const std::string& key);
    static std::string version();  // CFBundleVersion
    static std::string displayName();

    static void reload();  // tests
};

// Settings of the build: endpoints, salts and keys. They come from the bundle's BuildSettings.plist and
// each can be overridden by an environment variable ALPHABET_CARDS_<KEY>
// (SetServerURL -> ALPHABET_CARDS_SET_SERVER_URL). Empty by default. Never log their values.
class BuildSettings {
public:
    static std::string get(const std::string& key);
    static std::string environmentName(const std::string& key);
};

}  // namespace platform
