#pragma once
// Test-only helpers: a temporary home for the data roots, and pumping the main loop.

#include <functional>
#include <string>

namespace platform::test {

// Points ALPHABET_CARDS_HOME at a fresh temporary folder for its lifetime and makes the platform's
// services (paths, user defaults, bundle info) read it. Removes the folder afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::string& path() const { return path_; }
    std::string caches() const;
    std::string documents() const;
    std::string preferences() const;

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// A fresh temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs the main loop (Qt events, posted calls, real-clock timers) for about `seconds`.
void pumpMainLoop(double seconds = 0);
// Runs the main loop until pred() holds or `timeoutSeconds` of real time passed; answers pred().
bool pumpUntil(const std::function<bool()>& pred, double timeoutSeconds = 5);

// Manual clock for the lifetime of the object.
class ManualClockScope {
public:
    explicit ManualClockScope(double start = 1000.0);
    ~ManualClockScope();
    void advance(double seconds);
};

}  // namespace platform::test
