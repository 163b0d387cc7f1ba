#pragma once
// Runs the real executable offscreen in a temporary home, as the end-to-end tests need it: its
// standard error goes to a file, its exit is waited for with a time limit.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/SQLiteDatabase.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace apptest {

struct Exit {
    bool timedOut = false;
    bool exited = false;  // false: ended by a signal
    int code = 0;         // exit status, or the signal
    bool clean() const { return !timedOut && exited && code == 0; }
};

class AppProcess {
public:
    // env: extra variables; a value of "" unsets the variable.
    AppProcess(const std::string& home, std::map<std::string, std::string> env = {}, std::vector<std::string> args = {})
        : logPath_(home + "/stderr.log") {
        // An earlier start's log in the same home must not answer waitForLog() for this one.
        std::error_code ignored;
        std::filesystem::remove(logPath_, ignored);
        pid_ = fork();
        if (pid_ != 0) return;
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // a deliberate abort leaves no core file
        int fd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const auto& [name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(AC_APP_EXECUTABLE)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(AC_APP_EXECUTABLE, argv.data());
        _exit(127);
    }
    ~AppProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t pid() const { return pid_; }

    Exit wait(double seconds = 20) {
        Exit result;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                result.exited = WIFEXITED(status);
                result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        result.timedOut = true;
        return result;
    }

    std::string log() const { return platform::FileUtil::readFile(logPath_).value_or(""); }
    bool waitForLog(const std::string& fragment, double seconds = 20) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (log().find(fragment) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string logPath_;
};

// One start that shows the root screen and quits at once.
inline Exit startOnce(const std::string& home, std::map<std::string, std::string> env = {}, std::string* log = nullptr) {
    env.emplace("ALPHABET_CARDS_QUIT_AFTER_START", "1");
    AppProcess app(home, env, {"--device", "phone"});
    Exit result = app.wait();
    if (log) *log = app.log();
    return result;
}

// The user defaults as the last run left them.
inline platform::Value defaults(const std::string& home) {
    return platform::PropertyList::readFile(home + "/Preferences/defaults.plist").value_or(platform::Value());
}

// The single column of every row a query gives, as text.
inline std::vector<std::string> column(const std::string& database, const std::string& sql) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(database)) return out;
    SQLiteDatabase db(database);
    auto stmt = db.prepare(sql);
    if (!stmt) return out;
    while (stmt->step() == SQLiteStatement::StepResult::Row) out.push_back(stmt->textValue(0).value_or(""));
    return out;
}

}  // namespace apptest
