#pragma once
// Where the application's files live: the bundle (read-only resources), Caches, Documents, Preferences.
// ALPHABET_CARDS_HOME=DIR puts the data roots at DIR/Caches, DIR/Documents and DIR/Preferences;
// ALPHABET_CARDS_BUNDLE=DIR names the bundle folder.

#include <string>

namespace platform {

class Paths {
public:
    static std::string bundle();
    static std::string caches();
    static std::string documents();
    static std::string preferences();
    static std::string executableDirectory();

    // Re-reads the environment (tests change ALPHABET_CARDS_HOME between cases).
    static void reload();
};

}  // namespace platform
