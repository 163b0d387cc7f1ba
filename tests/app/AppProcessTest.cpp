#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/testing/TestSupport.h"

namespace {
// Starts the real executable offscreen in a temporary home; answers its pid.
pid_t startApp(const std::string& home) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(AC_APP_EXECUTABLE, AC_APP_EXECUTABLE, "--device", "phone", (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// Waits for the process to end; answers its wait status, or -1 after the timeout.
int waitFor(pid_t pid, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}
}  // namespace

TEST(AppProcess, StartsAndQuitsCleanlyOnSigterm) {
    platform::test::TempDir home;
    pid_t pid = startApp(home.path());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the application ended by itself";
    kill(pid, SIGTERM);
    int status = waitFor(pid, 10);
    ASSERT_NE(status, -1) << "no exit after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
