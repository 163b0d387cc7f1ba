#pragma once
// Opens the layout editor from the command line, for the people who write layout files:
//
//   alphabet-cards [--device tablet|phone|phone2x] --layout-editor PORTRAIT LANDSCAPE ITEM...
//
// PORTRAIT and LANDSCAPE name the bundle pictures shown behind the pictures in the two orientations;
// each ITEM is a bundle picture name, or a layout file of the bundle (a name ending in ".plist")
// whose entries' "imageName"s are taken in order. Two fingers landing together on the background
// write "config.plist" in the caches folder; since a desktop mouse is one finger, closing the editor
// writes it too.

#include <optional>
#include <string>
#include <vector>

class LayoutEditorLauncher {
public:
    static constexpr const char* kOption = "--layout-editor";

    struct Request {
        std::string portraitPattern, landscapePattern;
        std::vector<std::string> images;
    };

    // What main calls first: without the option, nullopt and nothing happens; with it, runs the
    // editor (or prints what is wrong with its arguments) and answers the exit status.
    static std::optional<int> runIfRequested(int argc, char** argv);

    // The editor's arguments among the command line's; nullopt, with the reason, when they do not do.
    // Layout files and picture names are looked up in the bundle.
    static std::optional<Request> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};
