/*
 * Starts programs with posix_spawn and delivers each outcome through work posted to the main
 * thread. A launch spawns the child and then posts either a failed outcome or a call to watch,
 * which waits by pidfd or timer and asks reap whether the child has ended. Once reap answers true,
 * the notifier or timer is retired and the completion runs a single time. The PATH search stands
 * apart: launch does not use it, so callers resolve a bare name first.
 */
#include "platform/services/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/foundation/MainThread.h"

extern char** environ;

namespace platform::services {

namespace {

// Whether the child has ended; its outcome then. A child reaped elsewhere counts as ended.
bool reap(pid_t pid, ProcessLauncher::Outcome& outcome) {
    int status = 0;
    // WNOHANG keeps the main thread from blocking; 0 means the child still runs.
    pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == 0) return false;
    outcome.started = true;
    // waitpid fails when the child was already collected; exitStatus then stays -1. Otherwise an
    // exit with code 3 gives exitStatus 3 and no error, and a kill by signal 9 gives -1 and "ended
    // by signal 9".
    if (reaped < 0) outcome.error = "how it ended is unknown";
    else if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) outcome.error = "ended by signal " + std::to_string(WTERMSIG(status));
    return true;
}

// On the main thread: reaps the child once it has ended. A pidfd turns readable then; where the
// kernel has none, the child is looked at ten times a second.
void watch(pid_t pid, ProcessLauncher::Completion done) {
    int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, pidfd, done] {
            ProcessLauncher::Outcome outcome;
            // A wake-up without an ended child leaves the notifier in place for the next one.
            if (!reap(pid, outcome)) return;
            // The notifier is disabled before its descriptor is closed, since the number may be
            // reused at once. It is deleted later because this lambda runs inside its own signal.
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(pidfd);
            done(outcome);
        });
        return;
    }
    auto* timer = new QTimer;
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, done] {
        ProcessLauncher::Outcome outcome;
        if (!reap(pid, outcome)) return;
        timer->stop();
        timer->deleteLater();
        done(outcome);
    });
    timer->start();
}

class SpawnLauncher : public ProcessLauncher {
public:
    void launch(const std::vector<std::string>& arguments, Completion done) override {
        if (arguments.empty()) {
            MainThread::post([done] { done({false, -1, "no program to start"}); });
            return;
        }
        std::vector<char*> argv;
        // The pointers borrow from arguments, which outlives the spawn call; posix_spawn does not
        // write to the strings.
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Our databases, sockets and pipes stay ours.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        // The child would otherwise inherit the signals blocked in the calling thread.
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // Ignored signals stay ignored across exec, so these go back to their default action.
        for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Without these flags the mask and the defaults set above have no effect.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        pid_t pid = 0;
        // The path is taken as it is, with no PATH search. The error number is the return value,
        // not errno.
        int failure = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) {
            std::string error = std::strerror(failure);
            MainThread::post([done, error] { done({false, -1, error}); });
            return;
        }
        MainThread::post([pid, done] { watch(pid, done); });
    }
};

}  // namespace

std::shared_ptr<ProcessLauncher> ProcessLauncher::system() {
    // Never freed, so the launcher stays usable while static objects are destroyed at exit.
    static auto* launcher = new std::shared_ptr<ProcessLauncher>(std::make_shared<SpawnLauncher>());
    return *launcher;
}

std::string ProcessLauncher::findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return {};
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;  // the current folder is never searched
        std::string candidate = folder + "/" + name;
        struct stat info {};
        // Folders can pass the X_OK test too, hence the check for a regular file. The first match
        // in PATH order wins.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

}  // namespace platform::services
