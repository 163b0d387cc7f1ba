/*
 * Looks up bundled files and the values of two property lists. Each list is read on first use and
 * then kept until reload(), so later changes on disk go unseen. One mutex guards both caches.
 * Build settings ask the environment on each call, before the cached list.
 */
#include "platform/foundation/Bundle.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace platform {

namespace {
// Allocated and never destroyed, so it stays usable while other statics are torn down at exit.
std::mutex& infoMutex() {
    static auto* m = new std::mutex;
    return *m;
}
Value* gInfo = nullptr;
Value* gBuildSettings = nullptr;

Value loadList(const std::string& name) {
    auto v = PropertyList::readFile(FileUtil::join(Paths::bundle(), name));
    // A list that cannot be read becomes an empty dictionary, and that result is cached too.
    return v ? *v : Value(Dictionary());
}
}  // namespace

std::string Bundle::path() { return Paths::bundle(); }

std::string Bundle::pathForResource(const std::string& relativePath) {
    if (relativePath.empty()) return "";
    std::string p = FileUtil::join(Paths::bundle(), relativePath);
    return FileUtil::exists(p) ? p : "";
}

std::string Bundle::pathForResource(const std::string& name, const std::string& extension) {
    return pathForResource(extension.empty() ? name : name + "." + extension);
}

Value Bundle::infoValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(infoMutex());
    if (!gInfo) gInfo = new Value(loadList("Info.plist"));
    // The returned Value is built before the lock is released, so a concurrent reload() cannot
    // delete the list underneath it.
    return (*gInfo)[key];
}

std::string Bundle::version() { return infoValue("CFBundleVersion").asString(); }
std::string Bundle::displayName() { return infoValue("CFBundleDisplayName").asString("Alphabet Cards"); }

void Bundle::reload() {
    std::lock_guard<std::mutex> lock(infoMutex());
    delete gInfo;
    gInfo = nullptr;
    delete gBuildSettings;
    gBuildSettings = nullptr;
}

std::string BuildSettings::environmentName(const std::string& key) {
    std::string out = "ALPHABET_CARDS_";
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        bool upper = std::isupper(static_cast<unsigned char>(c));
        // Only a lower-to-upper step starts a new word: SetServerURL breaks before "Server" and
        // "URL", while R and L follow capitals and stay joined.
        if (i > 0 && upper && std::islower(static_cast<unsigned char>(key[i - 1]))) out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string BuildSettings::get(const std::string& key) {
    // A variable that is set but empty still overrides the list.
    if (const char* v = std::getenv(environmentName(key).c_str())) return v;
    std::lock_guard<std::mutex> lock(infoMutex());
    if (!gBuildSettings) gBuildSettings = new Value(loadList("BuildSettings.plist"));
    return (*gBuildSettings)[key].stringValue();
}

}  // namespace platform
