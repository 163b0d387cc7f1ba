#pragma once
// The system log: one line per message on stderr. Tests can capture the lines.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log {
public:
    static void line(const std::string& message);
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Test seam: while a capture is alive, lines are recorded (and still written to stderr).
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
