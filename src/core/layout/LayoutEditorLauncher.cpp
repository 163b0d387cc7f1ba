/*
 * Turns the command line into a running layout editor. runIfRequested looks for the option,
 * creates the application, has parse check the arguments against the bundle, and then shows a
 * ManualLayoutController in a window until the application ends. Errors travel back as text
 * through the error parameter and are printed together with the usage.
 */
#include "core/layout/LayoutEditorLauncher.h"

#include <cstdio>
#include <memory>

#include "core/cards/ImageHelpers.h"
#include "core/layout/ManualLayoutController.h"
#include "core/layout/ManualLayoutView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

namespace {
bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap
    // around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The pictures a layout file names, in entry order.
bool imagesOfLayout(const std::string& name, std::vector<std::string>& images, std::string& error) {
    const std::string path = platform::Bundle::pathForResource(name);
    if (path.empty()) {
        error = "no layout file " + name + " in the bundle";
        return false;
    }
    std::string why;
    auto root = platform::PropertyList::readFile(path, &why);
    // Covers both an unreadable file, where the reader's reason is appended if it gave one, and a
    // readable one whose root is not an array.
    if (!root || !root->isArray()) {
        error = name + " is no layout file (an array of entries)" + (why.empty() ? "" : ": " + why);
        return false;
    }
    // The list may already hold pictures from earlier items, so success is judged by growth: with
    // 2 names before and 2 after, this file named none and is refused.
    const size_t before = images.size();
    for (const auto& entry : root->asArray()) {
        const std::string image = entry[kLayoutImageNameKey].asString();
        if (!image.empty()) images.push_back(image);
    }
    if (images.size() == before) {
        error = name + " names no pictures";
        return false;
    }
    return true;
}
}  // namespace

std::string LayoutEditorLauncher::usage() {
    return "usage: alphabet-cards [--device tablet|phone|phone2x] --layout-editor PORTRAIT LANDSCAPE ITEM...\n"
           "  PORTRAIT, LANDSCAPE: bundle pictures shown behind the pictures in the two orientations\n"
           "  ITEM: a bundle picture name, or a bundle layout file (.plist) whose pictures are taken\n"
           "Drag the pictures; two fingers on the background, or closing the window, write config.plist\n"
           "in the caches folder.";
}

std::optional<LayoutEditorLauncher::Request> LayoutEditorLauncher::parse(const std::vector<std::string>& arguments,
                                                                        std::string& error) {
    std::vector<std::string> words;
    bool seen = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--device") {
            // Skips the option's value too, which would otherwise be taken for a picture name. As
            // the last argument it merely ends the loop.
            ++i;  // the platform reads it
            continue;
        }
        // rfind with position 0 tests for a prefix.
        if (a.rfind("--device=", 0) == 0) continue;
        if (a == kOption) {
            seen = true;
            continue;
        }
        // Words ahead of the option are ignored; those after it count by position.
        if (seen) words.push_back(a);
    }
    if (!seen) {
        error = std::string("no ") + kOption + " option";
        return std::nullopt;
    }
    if (words.size() < 3) {
        error = "the layout editor needs two pattern pictures and at least one picture or layout file";
        return std::nullopt;
    }
    // With words A, B, C and D, A is the portrait pattern, B the landscape one, and C and D are
    // the items.
    Request request{words[0], words[1], {}};
    for (const std::string* pattern : {&request.portraitPattern, &request.landscapePattern})
        if (!platform::ui::Image::named(*pattern)) {
            error = "no picture " + *pattern + " in the bundle";
            return std::nullopt;
        }
    for (size_t i = 2; i < words.size(); ++i) {
        if (endsWith(words[i], ".plist")) {
            // The pictures of a layout file take its place in the list, so the order of the
            // arguments is kept.
            if (!imagesOfLayout(words[i], request.images, error)) return std::nullopt;
        } else {
            request.images.push_back(words[i]);
        }
    }
    // Runs after the layout files are expanded, so names found inside them are checked as well.
    for (const auto& image : request.images)
        if (!ImageHelpers::imageWithResourceName(image)) {
            error = "no picture " + image + " in the bundle";
            return std::nullopt;
        }
    return request;
}

std::optional<int> LayoutEditorLauncher::runIfRequested(int argc, char** argv) {
    // Leaves out the program name; this needs argc to be at least 1.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool wanted = false;
    for (const auto& a : arguments) wanted = wanted || a == kOption;
    // Returns before an Application exists, so the caller is free to create its own.
    if (!wanted) return std::nullopt;

    platform::ui::Application app(argc, argv);
    std::string error;
    auto request = parse(arguments, error);
    if (!request) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), usage().c_str());
        // Bad arguments give exit status 2; otherwise the status comes from app.run().
        return 2;
    }
    platform::ui::Window window;
    auto editor = std::make_shared<ManualLayoutController>(request->portraitPattern, request->landscapePattern,
                                                           request->images);
    window.setRootViewController(editor);
    window.makeKeyAndVisible();
    std::weak_ptr<ManualLayoutController> weak = editor;
    // The application is declared before the window and the editor and so outlives both; the weak
    // pointer makes the handler do nothing once the editor is gone.
    app.setWillTerminate([weak] {
        if (auto e = weak.lock()) e->saveState();
    });
    return app.run();
}
