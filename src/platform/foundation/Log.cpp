/*
 * Formats messages and passes them to one function that prints to stderr, records for live
 * captures, or both, under a single mutex. Ordinary lines are printed unconditionally; debug lines
 * depend on the level but are recorded either way. Captures are counted and share one record.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {
std::mutex& logMutex() {
    // Never deleted, so destructors of static objects can still log while the program exits.
    static auto* m = new std::mutex;
    return *m;
}
int gCaptures = 0;
std::vector<std::string>& captured() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

void write(const std::string& message, bool shown) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (shown) {
        std::fprintf(stderr, "alphabet-cards: %s\n", message.c_str());
        std::fflush(stderr);
    }
    if (gCaptures > 0) captured().push_back(message);
}

std::string formatted(const char* format, va_list ap) {
    // The measuring pass uses up ap, so the writing pass needs its own copy. For "%d" with 42 the
    // first returns 2, and the second gets 3 bytes, the last for the terminator. An error or empty
    // result gives an empty string.
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    std::string s(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(s.data(), s.size() + 1, format, ap2);
    va_end(ap2);
    return s;
}
}  // namespace

bool Log::debugEnabled() {
    static const bool enabled = [] {
        const char* level = std::getenv("ALPHABET_CARDS_LOG");
        return level && std::strcmp(level, "debug") == 0;
    }();
    return enabled;
}

void Log::line(const std::string& message) { write(message, true); }

void Log::printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = formatted(format, ap);
    va_end(ap);
    line(s);
}

void Log::debug(const std::string& message) { write(message, debugEnabled()); }

void Log::debugf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = formatted(format, ap);
    va_end(ap);
    debug(s);
}

Log::Capture::Capture() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Only the outermost capture clears the record, so a nested one also sees lines logged before
    // it began.
    if (gCaptures++ == 0) captured().clear();
}

Log::Capture::~Capture() {
    std::lock_guard<std::mutex> lock(logMutex());
    --gCaptures;
}

std::vector<std::string> Log::Capture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex());
    return captured();
}

bool Log::Capture::contains(const std::string& fragment) const {
    for (const auto& l : lines())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
