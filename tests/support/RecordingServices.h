#pragma once
// Stand-ins that record what would have left the process: addresses given to the system's
// opener, programs a launcher would start, and an xdg-email that nothing runs.

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/services/ProcessLauncher.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/UrlOpener.h"
#include "support/EnvScope.h"

namespace testsupport {

class RecordingOpener : public platform::ui::UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return answer;
    }
    std::vector<std::string> opened;
    bool answer = true;
};

// A recording opener in place for the lifetime of the object.
struct OpenerScope {
    OpenerScope() : opener(std::make_shared<RecordingOpener>()) { previous = platform::ui::UrlOpener::setShared(opener); }
    ~OpenerScope() { platform::ui::UrlOpener::setShared(previous); }
    std::shared_ptr<RecordingOpener> opener;
    std::shared_ptr<platform::ui::UrlOpener> previous;
};

class RecordingLauncher : public platform::services::ProcessLauncher {
public:
    void launch(const std::vector<std::string>& arguments, Completion done) override {
        launched.push_back(arguments);
        done(outcome);
    }
    std::vector<std::vector<std::string>> launched;
    Outcome outcome{true, 0, {}};
};

// A PATH whose only xdg-email is a stand-in that nothing runs.
struct FakeXdgEmail {
    FakeXdgEmail() : path("PATH", folder.path()) {
        platform::FileUtil::writeFileAtomically(program(), "#!/bin/sh\nexit 0\n");
        ::chmod(program().c_str(), 0755);
    }
    std::string program() const { return folder.file("xdg-email"); }
    platform::test::TempDir folder;
    EnvScope path;
};

// The value of `name` in an address's query, percent-decoded.
inline std::string queryValue(const std::string& address, const std::string& name) {
    size_t query = address.find('?');
    for (size_t at = query; at != std::string::npos && at < address.size(); at = address.find('&', at + 1)) {
        if (address.compare(at + 1, name.size() + 1, name + "=") != 0) continue;
        size_t start = at + name.size() + 2;
        std::string raw = address.substr(start, address.find('&', start) - start), decoded;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                decoded += char(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += raw[i];
            }
        }
        return decoded;
    }
    return {};
}

}  // namespace testsupport
