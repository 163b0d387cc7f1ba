#pragma once
// A test facility of the executable: ALPHABET_CARDS_TEST_SCRIPT=FILE runs the file's steps on the
// application's own window and the real clock, through the TestDriver's calls, once the start-up
// has shown its first frame. Without the variable nothing happens. One step a line, points in
// window points, '#' starts a comment:
//   tap X Y                      a finger down and up
//   drag X1 Y1 X2 Y2 [SECONDS]   a finger moved from one point to the other (default 0.3 s)
//   type TEXT                    the rest of the line typed as keys
//   wait SECONDS
//   wait-text X Y PATTERN [SECONDS]   until the topmost text shown at the point matches the
//                                     (ECMAScript) pattern somewhere, at most SECONDS (default 5)
//   screenshot FILE.png          the window as it is on screen
//   quit [STATUS]                ends the application through its will-terminate (default 0)
// A step that fails, or a line that cannot be read, is logged with its line number and the
// application ends with status 3. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;
class Window;

class TestScript {
public:
    static constexpr const char* kVariable = "ALPHABET_CARDS_TEST_SCRIPT";
    static constexpr int kFailureStatus = 3;

    // Reads the variable and, when it is set, starts the script on the window.
    static void startIfRequested(Window& window);

    struct Step {
        int line = 0;
        std::string command;
        std::vector<std::string> words;  // after the command
        std::string rest;                // the text after the command, as written
    };
    // The steps of a script's text; a line that is not a known step gives the error instead.
    static std::vector<Step> parse(const std::string& text, std::string* error);

    // The topmost label's text shown at a window point (hidden and transparent views skipped), or
    // empty.
    static std::string textAt(const View& root, const Point& windowPoint);
};

}  // namespace platform::ui
