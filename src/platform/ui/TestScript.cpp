/*
 * Plays a script of user actions against a window. The whole text is parsed before the first step
 * runs, so a bad line anywhere means that nothing is played. A runner then takes the steps in
 * order: a step that succeeds sets a timer for the next, except quit, while a failing one asks for
 * the failure status and sets none. Two steps, drag and wait-text, stretch over a repeating timer
 * that must be stopped before the script moves on.
 */
#include "platform/ui/TestScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr double kPollInterval = 0.05;
constexpr double kMoveInterval = 1.0 / 60;

// How many numbers each command takes at least and at most (before any text).
struct Shape {
    size_t minNumbers, maxNumbers;
    // When set, the text must not be empty; when clear, anything left after the numbers makes the
    // line wrong.
    bool text;  // a text follows (type, wait-text, screenshot)
};
const std::map<std::string, Shape>& shapes() {
    // Allocated once and kept until the process ends, so no destructor runs at exit.
    static const auto* table = new std::map<std::string, Shape>{
        {"tap", {2, 2, false}},        {"drag", {4, 5, false}},       {"type", {0, 0, true}},
        {"wait", {1, 1, false}},       {"wait-text", {2, 2, true}},   {"screenshot", {0, 0, true}},
        {"quit", {0, 1, false}},
    };
    return *table;
}

// The whole word must be used up: "12" and "1e3" pass, "12px" stops at the p and fails, and so
// does an empty word.
bool isNumber(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0';
}

// For words that passed isNumber(); others would silently give 0 or their leading number.
double number(const std::string& word) { return std::strtod(word.c_str(), nullptr); }

// Runs the steps one after the other, each started from the event loop; keeps itself alive through
// the timers that hold it.
class Runner : public std::enable_shared_from_this<Runner> {
public:
    Runner(Window& window, std::vector<TestScript::Step> steps) : driver_(window), steps_(std::move(steps)) {}

    void next() {
        if (index_ >= steps_.size()) {
            Log::line("test script: done");
            return;
        }
        // The index moves on before the step runs, so the next call to next() takes the following
        // step.
        const auto& step = steps_[index_++];
        run(step);
    }

private:
    // Even a delay of 0 goes through a timer, so next() is not called from inside the step and the
    // event loop can handle what the step caused.
    void later(double seconds) {
        auto self = shared_from_this();
        Timer::schedule(seconds, false, [self] { self->next(); });
    }

    // Sets no timer, so no further step follows. Without an application the process exits at once.
    void fail(const TestScript::Step& step, const std::string& why) {
        Log::line("test script: line " + std::to_string(step.line) + ": " + step.command + ": " + why);
        if (auto* application = Application::shared()) application->quit(TestScript::kFailureStatus);
        else std::exit(TestScript::kFailureStatus);
    }

    void run(const TestScript::Step& step) {
        const auto& w = step.words;
        if (step.command == "tap") {
            driver_.tap({number(w[0]), number(w[1])});
            later(0);
        } else if (step.command == "drag") {
            drag(step, {number(w[0]), number(w[1])}, {number(w[2]), number(w[3])}, w.size() > 4 ? number(w[4]) : 0.3);
        } else if (step.command == "type") {
            driver_.typeText(step.rest);
            later(0);
        } else if (step.command == "wait") {
            later(number(w[0]));
        } else if (step.command == "wait-text") {
            waitText(step);
        } else if (step.command == "screenshot") {
            std::string error;
            // An image that cannot be written ends the script here; returning skips the timer for
            // the next step.
            if (!FileUtil::writeFileAtomically(step.rest, driver_.render().makeImage()->pngData(), &error))
                return fail(step, "cannot write " + step.rest + ": " + error);
            later(0);
        } else if (step.command == "quit") {
            // No later() here: steps written after a quit do not run.
            Log::line("test script: quit");
            if (auto* application = Application::shared()) application->quit(w.empty() ? 0 : int(number(w[0])));
        }
    }

    void drag(const TestScript::Step&, const Point& from, const Point& to, double seconds) {
        const int finger = driver_.press(from);
        // Rounds up so that moves are at most kMoveInterval apart: 0.04 s / (1/60 s) = 2.4 gives 3
        // moves about 0.013 s apart. A duration of 0 still gives one move, and the division below
        // never meets zero.
        const int steps = std::max(1, int(std::ceil(seconds / kMoveInterval)));
        auto self = shared_from_this();
        // Held by pointer because the closure's own captures are constant; copies of the closure
        // share the one count.
        auto moved = std::make_shared<int>(0);
        Timer::schedule(seconds / steps, true, [self, finger, from, to, steps, moved](Timer& timer) {
            // Counts before dividing, so with 3 moves the fractions are 1/3, 2/3 and 1, and the
            // last move lands on the end point.
            const double f = double(++*moved) / steps;
            const Point at{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            self->driver_.move(finger, at);
            if (*moved < steps) return;
            // The timer repeats, so it is stopped before the release; another round would release
            // the finger again and start a further step.
            timer.invalidate();
            self->driver_.release(finger, at);
            self->later(0);
        });
    }

    void waitText(const TestScript::Step& step) {
        const Point at{number(step.words[0]), number(step.words[1])};
        // The pattern is the text after the point; a last word that is a number is the time limit.
        std::string pattern = step.rest;
        double limit = 5;
        // "Score 12 8" means the pattern "Score 12" for 8 s, but "Score 12" means "Score" for 12
        // s. To wait for text that ends in a separate number, write the limit too. A lone "42" has
        // no space and stays the pattern.
        if (auto space = pattern.find_last_of(' '); space != std::string::npos && isNumber(pattern.substr(space + 1))) {
            limit = number(pattern.substr(space + 1));
            pattern.erase(space);
        }
        std::regex expression;
        try {
            expression = std::regex(pattern);
        } catch (const std::regex_error& e) {
            return fail(step, "bad pattern \"" + pattern + "\": " + e.what());
        }
        const double deadline = Clock::now() + limit;
        auto self = shared_from_this();
        // Everything is captured by value, since the timer calls this after waitText() has
        // returned.
        auto check = [self, step, at, expression, deadline, pattern](Timer& timer) {
            const std::string text = TestScript::textAt(*self->driver_.window().rootView(), at);
            // The text is tested before the time, so a match found at the last look still counts
            // after the deadline.
            if (std::regex_search(text, expression)) {
                timer.invalidate();
                self->later(0);
            } else if (Clock::now() >= deadline) {
                timer.invalidate();
                self->fail(step, "the text at the point is \"" + text + "\", not \"" + pattern + "\"");
            }
        };
        Timer::schedule(kPollInterval, true, check);
    }

    TestDriver driver_;
    std::vector<TestScript::Step> steps_;
    size_t index_ = 0;
};

}  // namespace

// Stops at the first bad line and returns no steps. An empty result can also be a script without
// steps, so callers must look at the error, which is cleared on success.
std::vector<TestScript::Step> TestScript::parse(const std::string& text, std::string* error) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number agrees with the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Files with CRLF line ends leave a carriage return that would otherwise become part of
        // the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        // Only a '#' that comes first starts a comment; later in a line it belongs to the step.
        if (start == std::string::npos || line[start] == '#') continue;
        Step step;
        step.line = number;
        std::istringstream words(line.substr(start));
        words >> step.command;
        auto shape = shapes().find(step.command);
        if (shape == shapes().end()) {
            if (error) *error = "line " + std::to_string(number) + ": unknown step \"" + step.command + "\"";
            return {};
        }
        std::string word;
        // The count is tested before a word is read; the other order would swallow the first word
        // of the text. "wait-text 10 20 Hello there" takes 10 and 20 and leaves "Hello there".
        while (step.words.size() < shape->second.maxNumbers && words >> word) {
            if (!isNumber(word)) {
                if (error) *error = "line " + std::to_string(number) + ": \"" + word + "\" is not a number";
                return {};
            }
            step.words.push_back(word);
        }
        std::string rest;
        std::getline(words, rest);
        const auto first = rest.find_first_not_of(" \t");
        // Only blanks in front are dropped; those inside and at the end stay.
        step.rest = first == std::string::npos ? std::string() : rest.substr(first);
        // "drag 1 2 3" has too few numbers, and "tap 1 2 3" fails because the 3 is left over as
        // text.
        const bool wrong = step.words.size() < shape->second.minNumbers || (shape->second.text && step.rest.empty()) ||
                           (!shape->second.text && !step.rest.empty());
        if (wrong) {
            if (error) *error = "line " + std::to_string(number) + ": \"" + line + "\" is not a " + step.command + " step";
            return {};
        }
        steps.push_back(std::move(step));
    }
    if (error) error->clear();
    return steps;
}

// Searches depth first from the last subview, which is drawn on top. The point stays in window
// coordinates through the recursion and each view converts it for itself.
std::string TestScript::textAt(const View& root, const Point& windowPoint) {
    // Leaves out the whole subtree, whatever the children's own settings are.
    if (root.isHidden() || root.alpha() < 0.01) return {};
    const Point local = root.convertPointFromView(windowPoint, nullptr);
    const auto& children = root.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        std::string text = textAt(**it, windowPoint);
        // An empty label does not end the search, so text beneath it can still be found.
        if (!text.empty()) return text;
    }
    // Bounds are tested for the label alone, so a label that sticks out of its parent is found as
    // well.
    if (auto* label = dynamic_cast<const Label*>(&root); label && root.bounds().contains(local)) return label->text();
    return {};
}

void TestScript::startIfRequested(Window& window) {
    const char* path = std::getenv(kVariable);
    if (!path || !*path) return;
    auto fail = [](const std::string& why) {
        Log::line(std::string("test script: ") + why);
        if (auto* application = Application::shared()) application->quit(kFailureStatus);
    };
    auto text = FileUtil::readFile(path);
    if (!text) return fail(std::string("cannot read ") + path);
    std::string error;
    auto steps = parse(*text, &error);
    // Tests the error and not the steps: a script of comments alone is valid and is done at once.
    if (!error.empty()) return fail(error);
    Log::line(std::string("test script: ") + path + ", " + std::to_string(steps.size()) + " steps");
    auto runner = std::make_shared<Runner>(window, std::move(steps));
    // The first step runs inside this call. After it, the timers' closures keep the runner alive
    // once the local pointer is gone.
    runner->next();
}

}  // namespace platform::ui
