#pragma once
// Starts a program without a shell and tells, on the main thread, how it ended. The program is not
// tied to this process: it goes on when the application ends first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::services {

class ProcessLauncher {
public:
    struct Outcome {
        bool started = false;
        int exitStatus = -1;  // -1 when it did not start or a signal ended it
        std::string error;    // why it did not start, or the signal that ended it
    };
    using Completion = std::function<void(const Outcome&)>;

    virtual ~ProcessLauncher() = default;
    // arguments[0] is the program's path; the rest are its arguments, passed as they are. Standard
    // input is /dev/null; the program inherits the environment, standard output and error.
    virtual void launch(const std::vector<std::string>& arguments, Completion done) = 0;

    // The launcher of real processes.
    static std::shared_ptr<ProcessLauncher> system();
    // The full path of an executable on PATH; empty when there is none.
    static std::string findOnPath(const std::string& name);
};

}  // namespace platform::services
