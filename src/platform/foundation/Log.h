#pragma once
// The system log: one line per message on stderr. By default only what a user can act on (warnings,
// errors, the few lines that say what the application did); the per-item detail (every setting, every
// card, every exchange's text) is written only when ALPHABET_CARDS_LOG=debug. Tests can capture the lines.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log {
public:
    static void line(const std::string& message);
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Detail, written only at the debug level.
    static void debug(const std::string& message);
    static void debugf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Read from ALPHABET_CARDS_LOG once, at the first log line.
    static bool debugEnabled();

    // Test seam: while a capture is alive, lines are recorded, debug lines among them whether they are
    // written or not (written lines still go to stderr).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<std::string> lines() const;
        bool contains(const std::string& fragment) const;
    };
};

}  // namespace platform
