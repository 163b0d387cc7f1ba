/*
 * Writes a text report when a fatal signal arrives, then passes the signal on so that the process
 * still ends. enableCrashReporter() does the work that needs allocation beforehand: it fills fixed
 * buffers with the paths and the header, then installs the handlers. onFatalSignal() reads those
 * buffers and writes through put() and putNumber(). The remaining methods keep no state and look
 * only at the pending file, which is how a later run finds the report.
 */
#include "platform/services/LocalCrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"

namespace platform::services {

namespace {

// A signal added here needs a case in signalName() too, or its report says just "signal".
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Everything the handler needs is prepared by enable(): a signal handler may not allocate.
char gReportPath[4096];
char gTempPath[4096];
char gHeader[2048];
// Indexed by signal number, hence NSIG entries; the handler looks up here what to restore.
struct sigaction gPrevious[NSIG];
volatile sig_atomic_t gHandling = 0;
bool gInstalled = false;
std::mutex gEnableMutex;

// write() may take only part of the text, so the loop goes on from where it stopped. An error ends
// it quietly, since a handler has nobody to tell.
void put(int fd, const char* text) {
    size_t length = strlen(text);
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

// Fills the buffer from its end, as the lowest digit comes out first: 139 in base 10 stores 9, 3,
// 1 and prints "139". The do loop lets 0 print as "0". The base may be at most 16, the length of
// the digit table.
void putNumber(int fd, uint64_t value, unsigned base) {
    char digits[32];
    int i = int(sizeof digits) - 1;
    digits[i] = '\0';
    do {
        digits[--i] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0 && i > 0);
    put(fd, digits + i);
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        case SIGTRAP: return "SIGTRAP";
        case SIGSYS: return "SIGSYS";
    }
    return "signal";
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    // A different fatal signal raised while the report is being written skips the report and goes
    // straight to the hand-over, so the handler does not start over.
    if (!gHandling) {
        gHandling = 1;
        // Written beside the report and renamed over it: never a half report at the pending path.
        int fd = open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            put(fd, gHeader);
            put(fd, "Signal: ");
            putNumber(fd, uint64_t(sig), 10);
            put(fd, " (");
            put(fd, signalName(sig));
            put(fd, ")\nCode: ");
            // Going through uint32_t keeps a negative code at 32 bits: -6 prints as 4294967290.
            putNumber(fd, uint64_t(uint32_t(info ? info->si_code : 0)), 10);
            put(fd, "\nAddress: 0x");
            putNumber(fd, uint64_t(uintptr_t(info ? info->si_addr : nullptr)), 16);
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            put(fd, "\nTime: ");
            putNumber(fd, uint64_t(now.tv_sec), 10);
            put(fd, "\nThread: ");
            putNumber(fd, uint64_t(syscall(SYS_gettid)), 10);
            put(fd, "\nBacktrace:\n");
            void* frames[64];
            int count = backtrace(frames, 64);
            backtrace_symbols_fd(frames, count, fd);
            // The data is flushed before the rename, so the pending name does not appear ahead of
            // its contents.
            fsync(fd);
            close(fd);
            rename(gTempPath, gReportPath);
        }
    }
    // Hand the signal to what was there before; the default action ends the process once we return.
    struct sigaction previous = gPrevious[sig];
    // With SIG_IGN restored, the raise() below would have no effect and the process could run on
    // after a fatal signal.
    if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
    // Must come before raise(), or the signal would come back to this handler. The signal is
    // blocked while its handler runs, so the raised one is delivered on return.
    sigaction(sig, &previous, nullptr);
    raise(sig);
}

// Cuts text that does not fit to size - 1 bytes and terminates it; size must be at least 1. Only
// the header can be cut, as the caller checks the path's length first.
void copyInto(char* buffer, size_t size, const std::string& text) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

std::string LocalCrashReporter::reportFolder() { return FileUtil::join(Paths::caches(), "CrashReports"); }

std::string LocalCrashReporter::pendingReportFile() { return FileUtil::join(reportFolder(), "pending.crash"); }

bool LocalCrashReporter::enableCrashReporter(std::string* error) {
    std::lock_guard<std::mutex> lock(gEnableMutex);
    std::string folder = reportFolder();
    if (!FileUtil::createDirectories(folder, error)) return false;
    std::string path = pendingReportFile();
    // The 16 leaves room for ".writing" (8 characters) and the terminator. The longest path let
    // through is 4080, which makes a temporary path of 4088 in a buffer of 4096.
    if (path.size() + 16 > sizeof gReportPath) {
        if (error) *error = "the report path is too long";
        return false;
    }
    const Device& device = Device::current();
    std::string header = "Crash report\nApplication: " + Bundle::displayName() + " " + Bundle::version() + " (" +
                         Bundle::infoValue("CFBundleIdentifier").asString() + ")\nSystem: " + device.systemName() +
                         " " + device.systemVersion() + " " + device.machineModel() + "\n";
    copyInto(gReportPath, sizeof gReportPath, path);
    copyInto(gTempPath, sizeof gTempPath, path + ".writing");
    copyInto(gHeader, sizeof gHeader, header);
    // A repeated call refreshes the paths and the header but leaves the handlers as they are.
    if (gInstalled) return true;

    // backtrace() loads its unwinder on first use; do that now rather than inside a handler.
    void* frames[4];
    backtrace(frames, 4);

    // A stack of its own, so that a stack overflow on this (the main) thread still gets reported.
    static std::vector<char> alternate(256 * 1024);
    stack_t stack{};
    stack.ss_sp = alternate.data();
    stack.ss_size = alternate.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Other fatal signals stay unblocked during the handler, so they reach the gHandling check.
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) {
        struct sigaction old{};
        if (sigaction(sig, &action, &old) != 0) {
            if (error) *error = std::string("cannot handle ") + signalName(sig);
            // Handlers installed so far stay in place, and gInstalled stays false so that the next
            // call tries the whole list again.
            return false;
        }
        // Never chain to ourselves (a second enable after a partial first one).
        if (!((old.sa_flags & SA_SIGINFO) && old.sa_sigaction == onFatalSignal)) gPrevious[sig] = old;
    }
    gInstalled = true;
    return true;
}

bool LocalCrashReporter::hasPendingCrashReport() const { return FileUtil::exists(pendingReportFile()); }

std::string LocalCrashReporter::crashReportPath() const {
    std::string path = pendingReportFile();
    return FileUtil::exists(path) ? path : "";
}

bool LocalCrashReporter::purgePendingCrashReport() { return FileUtil::remove(pendingReportFile()); }

}  // namespace platform::services
