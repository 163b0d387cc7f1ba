#pragma once
// The one thread on which every keyring job of the process runs, with an event loop of its own, so
// that a caller (the main thread among them) only waits and never spins a nested loop. QtKeychain
// queues its jobs on the thread that started the first one, so the process has one such thread; it
// starts on first use and ends when the Qt application goes away (or at shutdown()), and is never
// started again.

#include <string>

namespace platform::services::internal {

class KeychainWorker {
public:
    enum class Operation { Read, Write, Delete };

    struct Outcome {
        enum class Kind { Done, NotFound, Failed, NoAnswer } kind = Kind::NoAnswer;
        std::string data;   // what was read
        std::string error;  // why it failed; never holds a value
    };

    // Runs one job on the thread and waits for it at most waitSeconds.
    static Outcome run(Operation operation, const std::string& service, const std::string& key,
                       const std::string& data, double waitSeconds);

    // Ends the thread; jobs still waiting get NoAnswer, later ones too.
    static void shutdown();
};

}  // namespace platform::services::internal
