/*
 * Runs a Python server as a child process and drives it with one JSON line per command and one per
 * reply. The constructor spawns the child and waits for its port line, so a constructed object is
 * ready for requests. Tests set up answers with route(), let the code under test talk to url(),
 * then read back what arrived; these calls all pass through command(), which holds a mutex for the
 * exchange. Failures surface as std::runtime_error, and stop() cleans up both after a failed start
 * and at destruction.
 */
#pragma once
// Starts tests/support/fixture_server.py on 127.0.0.1 for the lifetime of the object and talks to
// it over its stdin and stdout: canned routes, recorded requests and the commands of handler
// modules. Header-only so that every test program can include it ("support/FixtureServer.h").
//
//   testsupport::FixtureServer server;
//   server.route("POST", "/appstart/", Value::dictionary({{"status", 201}}));
//   ... code under test talks to server.url("/appstart/") ...
//   auto requests = server.requests();

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"

extern char** environ;

namespace testsupport {

// A port on 127.0.0.1 that nothing listens on (bound, read and closed again): connections are refused.
inline int unusedLocalPort() {
    // The zeroed address leaves the port at 0, which makes bind choose a free one; getsockname
    // then reads it back. Since listen is never called, a connection to it finds no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

struct RecordedRequest {
    std::string method, path, query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Header names are compared without regard to case and the first match wins. A missing header
    // gives an empty string, just as an empty one does.
    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
        return "";
    }
    // A body that is not valid JSON gives a default Value instead of an error.
    platform::Value json() const { return platform::Json::parse(body).value_or(platform::Value()); }
};

class FixtureServer {
public:
    struct Options {
        std::vector<std::string> handlers;  // handler modules (paths of .py files)
        std::vector<std::pair<std::string, std::string>> options;
        std::string tlsCertificate, tlsKey;  // both set: https
    };

    FixtureServer() : FixtureServer(Options{}) {}
    // The certificate alone decides between http and https, both for the server's arguments and
    // for url().
    explicit FixtureServer(const Options& options) : https_(!options.tlsCertificate.empty()) {
        std::vector<std::string> args = {python(), script()};
        for (const auto& h : options.handlers) args.insert(args.end(), {"--handler", h});
        for (const auto& [k, v] : options.options) args.insert(args.end(), {"--option", k + "=" + v});
        if (https_) args.insert(args.end(), {"--tls", options.tlsCertificate, options.tlsKey});
        ::signal(SIGPIPE, SIG_IGN);  // a server that died must fail the test, not kill it
        // A destructor does not run for an object whose constructor threw, so the pipes and the
        // child have to be released here before the exception goes on.
        try {
            start(args);
        } catch (...) {
            stop();
            throw;
        }
    }

    ~FixtureServer() { stop(); }

    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const {
        return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A canned answer for method ("*" for any) and path; see fixture_server.py for the fields.
    void route(const std::string& method, const std::string& path, const platform::Value& response) {
        command(platform::Value::dictionary({{"cmd", "route"}, {"method", method}, {"path", path},
                                             {"response", response}}));
    }
    void reset() { command(platform::Value::dictionary({{"cmd", "reset"}})); }

    std::vector<RecordedRequest> requests() {
        std::vector<RecordedRequest> out;
        platform::Value answer = command(platform::Value::dictionary({{"cmd", "requests"}}));
        for (const auto& r : answer["requests"].asArray()) {
            RecordedRequest rec{r["method"].asString(), r["path"].asString(), r["query"].asString(), {}, {}};
            for (const auto& h : r["headers"].asArray()) rec.headers.emplace_back(h.at(0).asString(), h.at(1).asString());
            // Bodies travel as base64 because a JSON string cannot carry arbitrary bytes. If
            // decoding fails, the body stays empty.
            auto bytes = platform::Base64::decode(r["body_base64"].asString());
            if (bytes) rec.body.assign(bytes->begin(), bytes->end());
            out.push_back(std::move(rec));
        }
        return out;
    }
    // The path must match exactly, and the query is a separate field: a request for /a?x=1 is
    // expected under "/a". Arrival order is kept.
    std::vector<RecordedRequest> requests(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (auto& r : requests())
            if (r.path == path) out.push_back(std::move(r));
        return out;
    }

    // Recorded request `index` (in arrival order) read as multipart/form-data by Python's standard
    // parser: {"boundary", "parts": [{"name", "filename", "content_type", "content_base64"}], "defects"}.
    platform::Value parseForm(size_t index) {
        return command(platform::Value::dictionary({{"cmd", "parse_form"}, {"index", index}}));
    }

    // Sends one command object ({"cmd": name, ...}) and answers the server's reply.
    platform::Value command(const platform::Value& cmd) {
        // The lock covers both the write and the read, so two threads cannot take each other's
        // replies. The mutex is not recursive; callers such as requests() must not hold it.
        std::lock_guard<std::mutex> lock(mutex_);
        // The newline ends the command, so the JSON itself has to stay on one line.
        std::string line = platform::Json::write(cmd) + "\n";
        if (::write(toServer_, line.data(), line.size()) != ssize_t(line.size()))
            throw std::runtime_error("fixture server: cannot send a command");
        std::string reply = readLine(10);
        auto value = platform::Json::parse(reply);
        if (!value) throw std::runtime_error("fixture server: bad reply: " + reply);
        // An error reported by the server becomes an exception, so callers receive only replies
        // without an "error" entry.
        if (value->contains("error")) throw std::runtime_error("fixture server: " + (*value)["error"].asString());
        return *value;
    }

    static std::string script() { return AC_SOURCE_DIR "/tests/support/fixture_server.py"; }

private:
    // Works on a partly started object too: each descriptor and the pid are used only if set, and
    // are put back to -1 afterwards.
    void stop() {
        if (toServer_ >= 0) ::close(toServer_);  // end of stdin stops the server
        toServer_ = -1;
        if (pid_ > 0) {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int status = 0;
            // With WNOHANG, waitpid answers 0 while the child still runs. It gets five seconds to
            // end by itself, then SIGKILL and a blocking wait, so that no zombie remains.
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        pid_ = -1;
        // The reading end is closed last, so output the server writes while shutting down does not
        // meet a closed pipe.
        if (fromServer_ >= 0) ::close(fromServer_);
        fromServer_ = -1;
    }

    // The bare name relies on posix_spawnp searching PATH.
    static std::string python() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

    void start(const std::vector<std::string>& args) {
        int in[2], out[2];
        // Close-on-exec keeps the original pipe ends out of the child. If it inherited the writing
        // end of its own stdin, it would never see the end of input that stop() relies on. The
        // dup2 copies at 0 and 1 do not carry the flag.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("fixture server: no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        // The pointers refer into args, which must stay unchanged until the spawn call returns.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int rc = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // The child's ends are closed on this side by now, so a server that exits shows up as end
        // of file in readLine(). The remaining ends are stored before rc is checked so that stop()
        // can close them after a failed spawn.
        toServer_ = in[1];
        fromServer_ = out[0];
        if (rc != 0) {
            // After a failed spawn the pid has no defined value, and stop() must not wait for it
            // or signal it.
            pid_ = -1;
            throw std::runtime_error("fixture server: cannot start python3");
        }
        // The server announces itself in its first line: "PORT 41234" sets port_ to 41234.
        // Start-up gets 20 seconds, where a command's reply gets 10.
        std::string first = readLine(20);
        if (std::sscanf(first.c_str(), "PORT %d", &port_) != 1)
            throw std::runtime_error("fixture server: did not start: " + first);
    }

    // Takes one line without its newline and leaves the rest in buffer_ for the next call: with
    // "a\nb" buffered it returns "a" and keeps "b". The buffer is searched before the pipe is
    // read, so a line already received costs no wait.
    std::string readLine(int timeoutSeconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (true) {
            size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            // The deadline is fixed at entry, so a reply trickling in piece by piece cannot extend
            // the wait.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fromServer_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0)
                throw std::runtime_error("fixture server: no answer");
            char chunk[4096];
            ssize_t n = ::read(fromServer_, chunk, sizeof chunk);
            // End of file means the server has closed its output; whatever partial line it left
            // goes into the message.
            if (n == 0) throw std::runtime_error("fixture server: ended; got \"" + buffer_ + "\"");
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("fixture server: read failed");
            }
            buffer_.append(chunk, size_t(n));
        }
    }

    bool https_ = false;
    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    // Bytes received but not yet returned as a line; they carry over between calls.
    std::string buffer_;
    int port_ = 0;
    std::mutex mutex_;
};

}  // namespace testsupport
