#pragma once
// Commands a test runs and reads: a shell command's output, and one disabled test of this same
// program run in a process of its own (a "second run" that shares nothing of this one's memory).

#include <cstdio>
#include <filesystem>
#include <string>

namespace testsupport {

// What the command writes on stdout (the shell's 2>&1 adds stderr).
inline std::string outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// Runs the named test ("Suite.DISABLED_Name") of this program in a new process, with this one's
// environment; answers its output, which holds "[  PASSED  ] 1 test" when it passed.
inline std::string runOwnTest(const std::string& name) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return outputOf("'" + self + "' --gtest_also_run_disabled_tests --gtest_filter=" + name + " 2>&1");
}

}  // namespace testsupport
