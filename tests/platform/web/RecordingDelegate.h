#pragma once
// A web view delegate that writes down what it hears (no engine types, so that programs that do
// not link the engine can use it too).

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/web/WebView.h"

namespace webtest {

using namespace platform::ui;

inline const char* typeName(WebViewNavigationType t) {
    switch (t) {
        case WebViewNavigationType::LinkClicked: return "link";
        case WebViewNavigationType::FormSubmitted: return "form";
        case WebViewNavigationType::BackForward: return "back-forward";
        case WebViewNavigationType::Reload: return "reload";
        case WebViewNavigationType::FormResubmitted: return "form-again";
        case WebViewNavigationType::Other: return "other";
    }
    return "?";
}

// Writes "should <type> <address>", "start", "finish" and "fail <code> <text>".
class RecordingDelegate : public WebViewDelegate {
public:
    std::vector<std::string> log;
    std::vector<WebError> errors;
    std::function<bool(const std::string& address)> allow = [](const std::string&) { return true; };

    bool webViewShouldStartLoad(WebView&, const std::string& address, WebViewNavigationType type) override {
        log.push_back(std::string("should ") + typeName(type) + " " + address);
        return allow(address);
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { log.push_back("finish"); }
    void webViewDidFailLoad(WebView&, const WebError& error) override {
        log.push_back("fail " + std::to_string(error.code) + " " + error.text);
        errors.push_back(error);
    }

    size_t count(const std::string& entry) const { return size_t(std::count(log.begin(), log.end(), entry)); }
    bool has(const std::string& entry) const { return count(entry) > 0; }
    // Waits until `entry` has been written `times` times.
    bool waitFor(const std::string& entry, size_t times = 1, double seconds = 30) {
        return platform::test::pumpUntil([&] { return count(entry) >= times; }, seconds);
    }
    std::string joined() const {
        std::string all;
        for (const auto& e : log) all += e + "\n";
        return all;
    }
};

}  // namespace webtest
