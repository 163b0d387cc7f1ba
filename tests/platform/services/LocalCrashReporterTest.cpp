/*
 * Lets a child process die from a fatal signal with the crash reporter enabled, then plays the
 * next start of the app in the parent. The child leaves the report, and a new reporter in the
 * parent finds it, reads it, keeps it when enabled again and finally purges it. The two processes
 * share nothing but files, so the home folder is set up before the death test.
 */
#include "platform/services/LocalCrashReporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "support/DeathTestHome.h"

using namespace platform;
using namespace platform::services;

namespace {
// Runs in the child. Exit code 3 means that the reporter could not be enabled; the test expects
// death by a signal, so this counts as a failure.
void crash(int sig) {
    LocalCrashReporter reporter;
    if (!reporter.enableCrashReporter()) std::_Exit(3);
    if (sig == SIGSEGV) {
        // Volatile keeps the compiler from dropping the write, so the signal comes from a real
        // memory fault. SIGFPE is merely raised at the end.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (sig == SIGABRT) std::abort();
    ::raise(sig);
}
}  // namespace

struct FatalSignal {
    int sig;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FatalSignal. Failures then print the name instead of raw bytes.
void PrintTo(const FatalSignal& s, std::ostream* os) { *os << s.name; }

class LocalCrashReporterDeath : public ::testing::TestWithParam<FatalSignal> {};

// One crash per test: the death-test child runs the test from its start up to its one crash.
TEST_P(LocalCrashReporterDeath, AFatalSignalLeavesAReportForTheNextStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalSignal c = GetParam();
    // The name carries the signal, as in AC_CRASH_TEST_HOME_SIGSEGV, so the three tests do not
    // share one. The child runs this line too before it crashes.
    testsupport::DeathTestHome home(std::string("AC_CRASH_TEST_HOME_") + c.name);

    EXPECT_EXIT(crash(c.sig), ::testing::KilledBySignal(c.sig), "");

    LocalCrashReporter nextStart;
    ASSERT_TRUE(nextStart.hasPendingCrashReport());
    std::string path = nextStart.crashReportPath();
    EXPECT_EQ(path, LocalCrashReporter::pendingReportFile());
    // An unreadable report becomes an empty string, and the searches below then fail.
    std::string report = FileUtil::readFile(path).value_or("");
    EXPECT_NE(report.find(std::string("(") + c.name + ")"), std::string::npos) << report;
    EXPECT_NE(report.find("Application: " + Bundle::displayName() + " " + Bundle::version()), std::string::npos);
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_FALSE(FileUtil::exists(path + ".writing"));

    // Enabling again at the next start keeps the pending report; purging removes it.
    ASSERT_TRUE(nextStart.enableCrashReporter());
    EXPECT_TRUE(nextStart.hasPendingCrashReport());
    EXPECT_TRUE(nextStart.purgePendingCrashReport());
    EXPECT_FALSE(nextStart.hasPendingCrashReport());
    EXPECT_EQ(nextStart.crashReportPath(), "");
    // A second purge finds nothing to remove and says so.
    EXPECT_FALSE(nextStart.purgePendingCrashReport());
}

INSTANTIATE_TEST_SUITE_P(Signals, LocalCrashReporterDeath,
                         ::testing::Values(FatalSignal{SIGSEGV, "SIGSEGV"}, FatalSignal{SIGABRT, "SIGABRT"},
                                           FatalSignal{SIGFPE, "SIGFPE"}),
                         [](const auto& info) { return std::string(info.param.name); });
