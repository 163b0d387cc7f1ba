#pragma once
// A temporary application home for a benchmark process, with the source tree's bundle, the given
// simulated network and no sound device; removed when the object ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Paths.h"

struct BenchHome {
    explicit BenchHome(const std::string& name, const char* network = "offline") {
        std::string tmpl = (std::filesystem::temp_directory_path() / ("ac-" + name + "-XXXXXX")).string();
        path = ::mkdtemp(tmpl.data());
        ::setenv("ALPHABET_CARDS_HOME", path.c_str(), 1);
        ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 1);
        ::setenv("ALPHABET_CARDS_NETWORK", network, 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        platform::Paths::reload();
    }
    ~BenchHome() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;
    std::string path;
};
