/*
 * Finds the web engine's module, loads it on first demand and hands out the one engine it starts.
 * A request for the engine runs the load at most once, and its outcome, null included, answers
 * later requests. Deleting cookies goes through a running engine, or else straight to the files
 * under the same storage path. Failures are logged and come back as null, never thrown.
 */
#include "platform/web/internal/WebEngine.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/web/internal/EngineModule.h"

namespace platform::ui {

namespace {

constexpr const char* kModuleName = "libalphabet-cards-web.so";

engine::Engine* gEngine = nullptr;
// Set before the load, so true with a null gEngine means the attempt failed and is not repeated.
bool gTried = false;
std::string gModulePathForTesting;

// Shared by the engine's start and the cookie removal; the two must agree, or the removal would
// miss the engine's files.
std::string storagePath() { return Paths::caches() + "/WebEngine"; }

// In order of preference; a path set for testing replaces the whole list, so nothing falls back to
// an installed module.
std::vector<std::string> modulePaths() {
    if (!gModulePathForTesting.empty()) return {gModulePathForTesting};
    const std::string exe = Paths::executableDirectory();
    std::vector<std::string> paths{exe + "/" + kModuleName, exe + "/../lib/alphabet-cards/" + kModuleName};
#ifdef AC_WEB_MODULE_BUILD_PATH
    paths.emplace_back(AC_WEB_MODULE_BUILD_PATH);
#endif
    return paths;
}

engine::Engine* load() {
    std::string path;
    std::error_code ec;
    // The first regular file wins; if it then fails to load, later candidates are not tried.
    for (const std::string& candidate : modulePaths())
        if (std::filesystem::is_regular_file(candidate, ec)) {
            path = candidate;
            break;
        }
    if (path.empty()) {
        Log::printf("web engine: the web module %s was not found; web pages cannot be shown", kModuleName);
        return nullptr;
    }
    // Chromium refuses to run as root with its sandbox on; it reads this when it starts.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        Log::line("web engine: running as root, Chromium's sandbox is off");
    }
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        Log::line("web engine: shared OpenGL contexts were not switched on before the Qt application");
    // Kept loaded to the end of the process: the engine's clean-up runs at the Qt application's end.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        Log::printf("web engine: the web module could not be loaded (%s); web pages cannot be shown", ::dlerror());
        return nullptr;
    }
    // The type comes from the declaration in EngineModule.h, so the call follows that header; the
    // name is text and must be changed by hand with it.
    auto* start = reinterpret_cast<decltype(&alphabetCardsStartWebEngine)>(::dlsym(module, "alphabetCardsStartWebEngine"));
    engine::Engine* started = start ? start(engine::kInterfaceVersion, storagePath().c_str()) : nullptr;
    if (!started) {
        Log::printf("web engine: the web module %s belongs to another build; web pages cannot be shown", path.c_str());
        return nullptr;
    }
    Log::line("web engine: started");
    return started;
}

}  // namespace

engine::Engine* WebEngine::engine() {
    // A call before the Qt application exists returns null without using up the one attempt.
    if (!gTried && QCoreApplication::instance()) {
        gTried = true;
        gEngine = load();
    }
    return gEngine;
}

void WebEngine::deleteAllCookies() {
    // Reads gEngine rather than calling engine(), which would start it. An engine that has ended
    // answers false, and the files are removed here.
    if (gEngine && gEngine->deleteAllCookies()) return;
    // The engine keeps its cookies in one SQLite file; without it the next start has none.
    std::error_code ec;
    // A file that does not exist is no error to remove().
    for (const char* name : {"Cookies", "Cookies-journal"}) std::filesystem::remove(storagePath() + "/" + name, ec);
}

void WebEngine::setModulePathForTesting(const std::string& path) {
    gModulePathForTesting = path;
    // Allows a new attempt after a failed one; an engine already started stays in use whatever the
    // path.
    if (!gEngine) gTried = false;
}

}  // namespace platform::ui
