/*
 * Launches small programs and checks what is reported for a normal exit, a death by signal, a
 * program that does not exist and an empty command.
 */
#include "platform/services/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::services;

TEST(ProcessLauncher, ReportsHowTheProgramEnded) {
    struct Case {
        std::vector<std::string> arguments;
        bool started;
        // -1 when there is no exit status, because a signal ended the program or it never started.
        int exitStatus;
        // Text the reported error must contain; an empty one is found in any string.
        const char* error;
    };
    const Case cases[] = {
        {{"/bin/sh", "-c", "exit 0"}, true, 0, ""},
        {{"/bin/sh", "-c", "exit 3"}, true, 3, ""},
        {{"/bin/sh", "-c", "kill -9 $$"}, true, -1, "signal 9"},
        {{"/nonexistent/program"}, false, -1, "No such file"},
        {{}, false, -1, "no program"},
    };
    for (const auto& c : cases) {
        std::optional<ProcessLauncher::Outcome> outcome;
        ProcessLauncher::system()->launch(c.arguments, [&](const ProcessLauncher::Outcome& o) { outcome = o; });
        // The callback fills a local variable of this pass, so the loop waits for it before going
        // on.
        ASSERT_TRUE(test::pumpUntil([&] { return outcome.has_value(); }, 30));
        EXPECT_EQ(outcome->started, c.started) << c.error;
        EXPECT_EQ(outcome->exitStatus, c.exitStatus) << c.error;
        EXPECT_NE(outcome->error.find(c.error), std::string::npos) << outcome->error;
    }
}
