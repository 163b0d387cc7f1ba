#pragma once
// What the book's tests share: the device globals, the fixture bundle of button atlases, a book that is
// always cleaned up, a data source and delegates that record their calls, pictures, pixel checks, and a
// GL table that counts calls and reports injected errors.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "book/EMBookDataSource.h"
#include "book/EMBookViewDelegate.h"
#include "book/EMEAGLBookView.h"
#include "core/base/SelectorTable.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Paths.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "support/DeviceGlobals.h"
#include "support/EnvScope.h"

namespace booktest {

using testsupport::DeviceGlobals;

// The bundle of tests/book/data for the scope: the button resource "TestButtons" (atlas lists for each
// device and scale, the tablet's picture and layout).
class FixtureBundle {
public:
    FixtureBundle() { reload(); }

private:
    static void reload() {
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    // Destroyed last, once the variable is restored.
    struct ReloadAfter {
        ~ReloadAfter() { reload(); }
    } reloadAfter_;
    testsupport::EnvScope bundle_{"ALPHABET_CARDS_BUNDLE", std::string(AC_TEST_DATA_DIR)};
};

class RecordingDataSource : public EMBookDataSource {
public:
    std::shared_ptr<platform::ui::Image> current, next, previous;
    std::vector<std::string> calls;
    std::shared_ptr<platform::ui::Image> imageForCurrentPage() override { return note("current", current); }
    std::shared_ptr<platform::ui::Image> imageForNextPage() override { return note("next", next); }
    std::shared_ptr<platform::ui::Image> imageForPreviousPage() override { return note("previous", previous); }
    bool moveForward() override {
        calls.push_back("moveForward");
        return true;
    }
    bool moveBack() override {
        calls.push_back("moveBack");
        return true;
    }

private:
    std::shared_ptr<platform::ui::Image> note(const char* what, const std::shared_ptr<platform::ui::Image>& image) {
        calls.push_back(what);
        return image;
    }
};

class RecordingDelegate : public EMBookViewDelegate {
public:
    std::vector<std::string> calls;
    void flipAnimationDidStart() override { calls.push_back("start"); }
    void flipAnimationDidStop() override { calls.push_back("stop"); }
    void proceedTap(EMEAGLBookView&, PointF p) override {
        calls.push_back("tap " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

// A delegate with page-button operations (each records its name and its sender) that also records the
// touches handed on to it. Made with make_shared.
class ButtonDelegate : public RecordingDelegate, public std::enable_shared_from_this<ButtonDelegate> {
public:
    std::vector<EMEAGLPageView*> senders;
    TargetAction<EMEAGLPageView*> pageButtonAction(const std::string& name) override {
        static const SelectorTable<ButtonDelegate, EMEAGLPageView*> operations{
            {"goNext:", &ButtonDelegate::goNext},       {"goPrev:", &ButtonDelegate::goPrev},
            {"playSound:", &ButtonDelegate::playSound}, {"quit:", &ButtonDelegate::quit},
            {"goSettings:", &ButtonDelegate::goSettings},
        };
        return operations.action(shared_from_this(), name);
    }

    // The touches the book hands on, and its drags.
    void draggingBegan(EMEAGLBookView&) override { calls.push_back("dragging"); }
    void touchesBegan(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) override {
        calls.push_back("began");
    }
    void touchesMoved(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) override {
        calls.push_back("moved");
    }
    void touchesEnded(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) override {
        calls.push_back("ended");
    }
    void touchesCancelled(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) override {
        calls.push_back("cancelled");
    }

private:
    void note(const char* name, EMEAGLPageView* sender) {
        calls.push_back(name);
        senders.push_back(sender);
    }
    void goNext(EMEAGLPageView* page) { note("goNext:", page); }
    void goPrev(EMEAGLPageView* page) { note("goPrev:", page); }
    void playSound(EMEAGLPageView* page) { note("playSound:", page); }
    void quit(EMEAGLPageView* page) { note("quit:", page); }
    void goSettings(EMEAGLPageView* page) { note("goSettings:", page); }
};

// A book whose owner's duties are done on the way out: off its superview, cleaned, released.
class BookHolder {
public:
    BookHolder(const platform::ui::Rect& frame, EMBookDataSource* dataSource, EMBookViewDelegate* delegate = nullptr,
               const std::string& buttons = "EMEAGLButtons", bool kidMode = false)
        : book(EMEAGLBookView::initWithFrame(frame, delegate, dataSource, kidMode, buttons)) {}
    ~BookHolder() {
        if (!book) return;
        book->removeFromSuperview();
        book->cleanGLContext();
    }
    BookHolder(const BookHolder&) = delete;
    BookHolder& operator=(const BookHolder&) = delete;
    EMEAGLBookView* operator->() const { return book.get(); }
    std::shared_ptr<EMEAGLBookView> book;
};

// A book laid out inside a plain superview (no window), ready to draw.
struct StandingBook {
    StandingBook(const platform::ui::Rect& frame, EMBookDataSource* dataSource, EMBookViewDelegate* delegate = nullptr,
                 const std::string& buttons = "EMEAGLButtons")
        : root(std::make_shared<platform::ui::View>(frame)), holder(frame, dataSource, delegate, buttons) {
        if (!holder.book) return;
        root->addSubview(holder.book);
        holder.book->layoutIfNeeded();
    }
    std::shared_ptr<platform::ui::View> root;
    BookHolder holder;
};

inline std::shared_ptr<platform::ui::Image> solidPicture(double width, double height, const platform::ui::Color& color,
                                                         double scale = 1) {
    platform::ui::Bitmap bitmap(int(width * scale), int(height * scale), scale);
    platform::ui::Canvas(bitmap).fill(platform::ui::Rect(0, 0, width, height), color);
    return bitmap.makeImage();
}

// Red top-left, green top-right, blue bottom-left, yellow bottom-right.
inline std::shared_ptr<platform::ui::Image> quadrantPicture(double width, double height, double scale = 1) {
    using platform::ui::Color;
    using platform::ui::Rect;
    platform::ui::Bitmap bitmap(int(width * scale), int(height * scale), scale);
    {
        platform::ui::Canvas canvas(bitmap);
        const double w = width / 2, h = height / 2;
        canvas.fill(Rect(0, 0, w, h), Color::rgb(1, 0, 0));
        canvas.fill(Rect(w, 0, w, h), Color::rgb(0, 1, 0));
        canvas.fill(Rect(0, h, w, h), Color::rgb(0, 0, 1));
        canvas.fill(Rect(w, h, w, h), Color::rgb(1, 1, 0));
    }
    return bitmap.makeImage();
}

struct Rgb {
    int r, g, b;
};
inline const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255};

// Within 3 of each channel: GL's filtering and blending round.
inline ::testing::AssertionResult pixelIs(const platform::ui::Bitmap& bitmap, int x, int y, Rgb want) {
    const auto p = bitmap.pixel(x, y);
    if (std::abs(p.red - want.r) <= 3 && std::abs(p.green - want.g) <= 3 && std::abs(p.blue - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p.red) << ", "
                                         << int(p.green) << ", " << int(p.blue) << "), want (" << want.r << ", "
                                         << want.g << ", " << want.b << ")";
}

// Counts every GL call the book makes while alive; GetError reports the injected codes first.
class CountingGL {
public:
    CountingGL();
    static int calls;
    static std::vector<std::string> names;
    static std::deque<GLenum> injectedErrors;
    static bool endlessError;  // GetError never runs dry (a lost context)
    static bool noRenderbuffers;  // GenRenderbuffers hands out 0

private:
    platform::gl::Functions table_;
    std::unique_ptr<platform::gl::Functions::Override> override_;
};

}  // namespace booktest
