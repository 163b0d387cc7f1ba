/*
 * Works out the application's four folders from environment variables and the executable's
 * location, and creates the three data folders on the way. The set is computed on the first
 * request and kept in one heap object, from which the accessors copy strings. A later change to
 * the environment has no effect until reload computes the set again and overwrites that object in
 * place.
 */
#include "platform/foundation/Paths.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kAppName = "alphabet-cards";

struct Roots {
    std::string bundle, caches, documents, preferences;
};

std::mutex& rootsMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// An empty variable counts as unset. With HOME=/home/u and no XDG_CACHE_HOME, the cache root is
// /home/u/.cache.
std::string xdg(const char* var, const char* fallbackUnderHome) {
    std::string v = env(var);
    if (!v.empty()) return v;
    std::string home = env("HOME");
    if (home.empty()) home = "/tmp";
    return home + "/" + fallbackUnderHome;
}

Roots computeRoots() {
    Roots r;
    std::string home = env("ALPHABET_CARDS_HOME");
    if (!home.empty()) {
        r.caches = home + "/Caches";
        r.documents = home + "/Documents";
        r.preferences = home + "/Preferences";
    } else {
        r.caches = xdg("XDG_CACHE_HOME", ".cache") + "/" + kAppName;
        r.documents = xdg("XDG_DATA_HOME", ".local/share") + "/" + kAppName + "/Documents";
        r.preferences = xdg("XDG_CONFIG_HOME", ".config") + "/" + kAppName;
    }
    // The error_code overloads report a failed creation without throwing, and the path is kept
    // even then.
    std::error_code ec;
    fs::create_directories(r.caches, ec);
    fs::create_directories(r.documents, ec);
    fs::create_directories(r.preferences, ec);

    r.bundle = env("ALPHABET_CARDS_BUNDLE");
    if (r.bundle.empty()) {
        std::string exe = Paths::executableDirectory();
        for (const std::string& candidate : {exe + "/resources", exe + "/../share/alphabet-cards/resources"}) {
            if (fs::is_directory(candidate, ec)) {
                r.bundle = fs::weakly_canonical(candidate, ec).string();
                break;
            }
        }
        // Neither candidate is a folder, so the first is returned anyway rather than an empty
        // path.
        if (r.bundle.empty()) r.bundle = exe + "/resources";
    }
    return r;
}

Roots& roots() {
    static Roots* r = nullptr;
    std::lock_guard<std::mutex> lock(rootsMutex());
    if (!r) r = new Roots(computeRoots());
    return *r;
}

}  // namespace

std::string Paths::executableDirectory() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminator; the size passed above leaves one byte for it.
    buf[n] = '\0';
    return fs::path(buf).parent_path().string();
}

std::string Paths::bundle() { return roots().bundle; }
std::string Paths::caches() { return roots().caches; }
std::string Paths::documents() { return roots().documents; }
std::string Paths::preferences() { return roots().preferences; }

void Paths::reload() {
    Roots fresh = computeRoots();
    // roots() locks the same non-recursive mutex, so it must have returned before the lock below
    // is taken.
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(rootsMutex());
    r = fresh;
}

}  // namespace platform
