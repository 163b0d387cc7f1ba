#pragma once
// The application's bundle with this folder's data files (tests/menu/data) added, for the object's
// lifetime: a throw-away folder of links to the bundle's own files and to the data files.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/testing/TestSupport.h"

namespace menu_test {

class DataBundle {
public:
    DataBundle() {
        namespace fs = std::filesystem;
        const char* bundle = std::getenv("ALPHABET_CARDS_BUNDLE");
        previous_ = bundle ? bundle : "";
        for (const auto& folder : {fs::path(previous_), fs::path(AC_TEST_DATA_DIR)})
            for (const auto& entry : fs::directory_iterator(folder))
                fs::create_symlink(entry.path(), fs::path(dir_.path()) / entry.path().filename());
        setenv("ALPHABET_CARDS_BUNDLE", dir_.path().c_str(), 1);
        reload();
    }
    ~DataBundle() {
        setenv("ALPHABET_CARDS_BUNDLE", previous_.c_str(), 1);
        reload();
    }
    DataBundle(const DataBundle&) = delete;
    DataBundle& operator=(const DataBundle&) = delete;

private:
    static void reload() {
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    platform::test::TempDir dir_;
    std::string previous_;
};

}  // namespace menu_test
