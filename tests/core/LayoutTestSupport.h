#pragma once
// Screens for the touch views and the layout kit: a throw-away bundle for small layout files, a
// target that writes down what it is told, and a screen to put views on.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/touch/SwipeRecognizingViewTarget.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace layout_test {

using platform::Value;
using platform::ui::Rect;

// The bundle is a fresh folder for the object's lifetime.
class TempBundle {
public:
    TempBundle() {
        if (const char* old = std::getenv("ALPHABET_CARDS_BUNDLE")) previous_ = old;
        setenv("ALPHABET_CARDS_BUNDLE", dir_.path().c_str(), 1);
        reload();
    }
    ~TempBundle() {
        if (previous_.empty()) unsetenv("ALPHABET_CARDS_BUNDLE");
        else setenv("ALPHABET_CARDS_BUNDLE", previous_.c_str(), 1);
        reload();
    }
    void write(const std::string& name, const Value& root) const {
        platform::PropertyList::writeFile(platform::FileUtil::join(dir_.path(), name), root);
    }
    void writeText(const std::string& name, const std::string& text) const {
        platform::FileUtil::writeFileAtomically(platform::FileUtil::join(dir_.path(), name), text);
    }
    // Links every file and folder of `folder` into the bundle: the application's own bundle
    // (previousBundle()) when a test needs its pictures beside files of its own.
    void linkContentsOf(const std::string& folder) const {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(dir_.path()) / entry.path().filename());
    }
    const std::string& previousBundle() const { return previous_; }

private:
    static void reload() {
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    platform::test::TempDir dir_;
    std::string previous_;
};

inline Value entry(const std::string& className, const std::string& portrait, const std::string& landscape,
                   const std::string& userInfo = "", Value tag = Value()) {
    Value e = Value::dictionary({{"class", className}, {"frame-portrait", portrait}, {"frame-landscape", landscape}});
    if (!userInfo.empty()) e.set("userInfo", userInfo);
    if (!tag.isNull()) e.set("tag", tag);
    return e;
}

// Writes down what it is told, in order.
struct Recorder {
    std::vector<std::string> calls;
    void note(const std::string& call) { calls.push_back(call); }
};

struct SwipeTarget : SwipeRecognizingViewTarget {
    Recorder log;
    void goPrev(platform::ui::View*) override { log.note("goPrev"); }
    void goNext(platform::ui::View*) override { log.note("goNext"); }
    void proceedTap(platform::ui::View*) override { log.note("proceedTap"); }
};

// A shown screen whose root view is `root` (a plain view by default), window-sized.
struct Screen {
    std::shared_ptr<platform::ui::ViewController> controller = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::View> root;

    Screen(platform::ui::TestDriver& driver, std::shared_ptr<platform::ui::View> rootView = nullptr)
        : root(rootView ? std::move(rootView) : std::make_shared<platform::ui::View>()) {
        controller->setView(root);
        driver.show(controller);
    }
};

}  // namespace layout_test
