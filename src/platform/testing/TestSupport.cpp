/*
 * Implements the test helpers on process-wide state: the home environment variable, the services
 * that read it, the main loop and the platform clock. Each scope object changes that state in its
 * constructor and undoes it in its destructor, so nested homes must end in reverse order.
 */
#include "platform/testing/TestSupport.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventLoop.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

namespace fs = std::filesystem;

namespace platform::test {

namespace {
std::string makeTemp(const char* prefix) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    char* p = ::mkdtemp(tmpl.data());
    return p ? std::string(p) : tmpl;
}
}  // namespace

TempHome::TempHome() : path_(makeTemp("ac-home-")) {
    if (const char* prev = std::getenv("ALPHABET_CARDS_HOME")) {
        // The flag tells a variable that was set but empty from one that was not set, so the
        // destructor can restore either.
        previous_ = prev;
        hadPrevious_ = true;
    }
    ::setenv("ALPHABET_CARDS_HOME", path_.c_str(), 1);
    // The services are reloaded only after the variable is set, since they would otherwise read
    // the old home again.
    Paths::reload();
    Bundle::reload();
    UserDefaults::standard().reloadFromDisk();
}

TempHome::~TempHome() {
    if (hadPrevious_) ::setenv("ALPHABET_CARDS_HOME", previous_.c_str(), 1);
    else ::unsetenv("ALPHABET_CARDS_HOME");
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
    Paths::reload();
    UserDefaults::standard().reloadFromDisk();
}

std::string TempHome::caches() const { return path_ + "/Caches"; }
std::string TempHome::documents() const { return path_ + "/Documents"; }
std::string TempHome::preferences() const { return path_ + "/Preferences"; }

TempDir::TempDir() : path_(makeTemp("ac-tmp-")) {}
TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void pumpMainLoop(double seconds) {
    if (seconds <= 0) EventLoop::processPending();
    else EventLoop::processFor(seconds);
}

// The condition is tested first, so one that already holds runs no loop at all. Time is taken from
// the steady clock, so a manual platform clock cannot stretch or freeze the limit.
bool pumpUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    auto start = std::chrono::steady_clock::now();
    while (!pred()) {
        EventLoop::processFor(0.005);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > timeoutSeconds)
            return pred();
    }
    return true;
}

ManualClockScope::ManualClockScope(double start) { Clock::useManualClock(start); }
ManualClockScope::~ManualClockScope() { Clock::useRealClock(); }
void ManualClockScope::advance(double seconds) { Clock::advance(seconds); }

}  // namespace platform::test
