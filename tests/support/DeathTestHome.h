#pragma once
// A data home shared by a test and its death-test child. With the "threadsafe" death-test style the
// child runs the test again from its start; the folder's path travels in an environment variable,
// so both sides use the same Caches and Preferences (a fresh TempHome would not).

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

namespace testsupport {

class DeathTestHome {
public:
    explicit DeathTestHome(const std::string& variable) {
        if (const char* inherited = std::getenv(variable.c_str())) {
            path_ = inherited;
        } else {
            path_ = (std::filesystem::temp_directory_path() / "ac-death-XXXXXX").string();
            if (!::mkdtemp(path_.data())) path_.clear();
            ::setenv(variable.c_str(), path_.c_str(), 1);
            owner_ = true;
        }
        ::setenv("ALPHABET_CARDS_HOME", path_.c_str(), 1);
        platform::Paths::reload();
        platform::Bundle::reload();
        platform::UserDefaults::standard().reloadFromDisk();
    }
    ~DeathTestHome() {
        if (!owner_) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DeathTestHome(const DeathTestHome&) = delete;
    DeathTestHome& operator=(const DeathTestHome&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool owner_ = false;
};

}  // namespace testsupport
