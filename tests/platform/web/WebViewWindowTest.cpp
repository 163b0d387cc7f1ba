// The page's widget over the window: it follows its view through slides and window scaling, is
// clipped and hidden with it, and gives way to a still picture while a view lies over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "platform/foundation/FileUtil.h"
#include "WebViewSupport.h"

using namespace webtest;
using platform::FileUtil;

namespace {

// A page of one colour, written into `dir`.
std::string colourPage(const platform::test::TempDir& dir, const char* colour) {
    const std::string path = dir.file("colour.html");
    FileUtil::writeFileAtomically(path, std::string("<html><body style='margin:0; background:") + colour + "'></body></html>");
    return "file://" + path;
}

// Loads a blue page and waits until the window shows it at `inside`, through its widget.
void showBluePage(WebScreen& screen, const platform::test::TempDir& dir, const Point& inside) {
    ASSERT_TRUE(screen.load(colourPage(dir, "rgb(0, 0, 255)")));
    ASSERT_TRUE(screen.waitForPixel(inside, 0, 0, 255));
    screen.settle();
    ASSERT_TRUE(screen.nativeShown());
}

QRect expectedPixels(const Rect& points, double scale) {
    return QRect(int(points.x() * scale), int(points.y() * scale), int(points.width() * scale), int(points.height() * scale));
}

// The page's scale, as a script sees it (the engine zooms by the pixel ratio); 0 while it is hidden.
// The script runs in the test's own world, also when the page's scripts are off.
double pageScale(QWebEnginePage& page) {
    double ratio = 0;
    bool done = false;
    page.runJavaScript("document.visibilityState == 'visible' ? devicePixelRatio : 0", QWebEngineScript::ApplicationWorld,
                       [&](const QVariant& value) {
                           ratio = value.toDouble();
                           done = true;
                       });
    platform::test::pumpUntil([&] { return done; }, 10);
    return ratio;
}

}  // namespace

TEST(WebViewWindow, AnAlertOverThePageIsSeenInTheRealWidget) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    WebScreen screen(Rect(0, 0, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(showBluePage(screen, dir, {512, 384}));

    Alert::show("Title", "Message", "OK");
    screen.settle();
    EXPECT_FALSE(screen.nativeShown());
    const QImage grab = screen.windowWidget().grab().toImage();
    const Bitmap::Pixel rendered = screen.pixel({512, 384});
    const QColor centre = grab.pixelColor(512, 384);
    EXPECT_FALSE(near(rendered, 0, 0, 255));
    EXPECT_TRUE(near(rendered, centre.red(), centre.green(), centre.blue())) << "the grab shows what render() draws";
    // Beside the alert the still picture of the page shows, dimmed, not a hole.
    const QColor beside = grab.pixelColor(20, 20);
    EXPECT_GT(beside.blue(), 60);
    EXPECT_LT(beside.red(), 40);

    ASSERT_TRUE(screen.driver.answerAlert(0));
    screen.settle();
    EXPECT_TRUE(screen.nativeShown());
    // The engine draws the page again in its own time once its widget is back.
    EXPECT_TRUE(screen.waitForPixel({512, 384}, 0, 0, 255));
}

// A refused link to another kind of address (a store's, say) must not cost the page its zoom when it
// comes back from under an alert: it would show at its own size and take clicks at the wrong places.
TEST(WebViewWindow, APageKeepsItsZoomAfterARefusedLinkAndAnAlert) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    WebScreen screen(Rect(0, 0, 1024, 768));
    screen.web->setJavaScriptEnabled(false);
    screen.web->setScalesPageToFit(true);
    const std::string store = "itms-apps://itunes.example/app/id1";
    // Refused with a question, as an about page's store link is.
    screen.delegate->allow = [&](const std::string& a) {
        if (a != store) return true;
        Alert::show("Store", "Open the store?", "No", {"Yes"});
        return false;
    };
    const std::string path = dir.file("store.html");
    FileUtil::writeFileAtomically(path, "<html><body style='margin:0'><a href='" + store +
                                            "' style='display:block; width:2048px; height:1536px; "
                                            "background:rgb(0, 0, 255)'></a></body></html>");
    ASSERT_TRUE(screen.load("file://" + path));
    ASSERT_TRUE(screen.waitForPixel({512, 384}, 0, 0, 255));
    screen.settle();
    QWebEnginePage& page = *screen.engineView()->page();
    ASSERT_TRUE(platform::test::pumpUntil([&] { return page.zoomFactor() == 0.5; }, 10)) << page.zoomFactor();
    ASSERT_TRUE(platform::test::pumpUntil([&] { return pageScale(page) == 0.5; }, 10));

    // The user's own click on the link, which the delegate refuses.
    QWidget* widget = screen.engineView()->focusProxy();
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    ASSERT_TRUE(screen.delegate->waitFor("should link " + store)) << screen.delegate->joined();
    screen.settle();
    ASSERT_FALSE(screen.nativeShown());
    ASSERT_TRUE(screen.driver.answerAlert(0));
    screen.settle();
    ASSERT_TRUE(screen.nativeShown());
    // Once the page knows it is seen again, its scale is the view's.
    double scale = 0;
    ASSERT_TRUE(platform::test::pumpUntil([&] { return (scale = pageScale(page)) > 0; }, 10));
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_DOUBLE_EQ(page.zoomFactor(), 0.5);
}

TEST(WebViewWindow, ThePageFollowsAModalSlideAndTheWindowsScale) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    TestDriver driver(Device::Idiom::Phone, 2);
    auto root = std::make_shared<ViewController>();
    driver.show(root);
    auto modal = std::make_shared<ViewController>();
    modal->view()->setBackgroundColor(Color::white());
    const Rect frame(20, 30, 200, 100);
    auto web = std::make_shared<WebView>(frame);
    modal->view()->addSubview(web);
    web->loadRequest(colourPage(dir, "rgb(0, 0, 255)"));
    QWidget& widget = *driver.window().impl().widget;
    auto geometry = [&] {
        auto* v = widget.findChild<QWebEngineView*>();
        return v && v->isVisibleTo(&widget) ? QRect(v->mapTo(&widget, QPoint(0, 0)), v->size()) : QRect();
    };
    auto settle = [] {
        platform::test::pumpMainLoop();
        platform::test::pumpMainLoop();
    };

    WebScreen::fullSize(driver);
    ASSERT_EQ(widget.size(), QSize(960, 640));
    root->presentModalViewController(modal, true);
    driver.advance(0.15);
    settle();
    ASSERT_GT(web->superview()->presentationFrame().y(), 0) << "the screen is still sliding";
    Rect onScreen = frame;
    onScreen.origin.y += web->superview()->presentationFrame().y();
    EXPECT_EQ(geometry(), expectedPixels(onScreen, 2));

    driver.advance(0.3);
    settle();
    EXPECT_EQ(geometry(), expectedPixels(frame, 2));
    auto* page = widget.findChild<QWebEngineView*>()->page();
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 2.0) << "a point is a page pixel";

    driver.resizeWidget(480, 320);  // the window scaled down to fit
    settle();
    EXPECT_EQ(geometry(), expectedPixels(frame, 1));
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.0);
}

TEST(WebViewWindow, ThePageIsClippedAndHiddenWithItsView) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    WebScreen screen(Rect(100, 100, 400, 300));
    ASSERT_NO_FATAL_FAILURE(showBluePage(screen, dir, {300, 250}));
    WebView& web = *screen.web;
    View& screenView = *screen.controller->view();

    struct Case {
        const char* name;
        std::function<void()> change, undo;
    } cases[] = {
        {"hidden", [&] { web.setHidden(true); }, [&] { web.setHidden(false); }},
        {"transparent", [&] { web.setAlpha(0); }, [&] { web.setAlpha(1); }},
        {"off the window", [&] { web.setFrame(Rect(1100, 100, 400, 300)); }, [&] { web.setFrame(Rect(100, 100, 400, 300)); }},
        {"removed", [&] { web.removeFromSuperview(); }, [&] { screenView.addSubview(screen.web); }},
        {"half transparent", [&] { web.setAlpha(0.5); }, [&] { web.setAlpha(1); }},
    };
    for (const auto& c : cases) {
        c.change();
        screen.settle();
        EXPECT_FALSE(screen.nativeShown()) << c.name;
        c.undo();
        screen.settle();
        EXPECT_TRUE(screen.nativeShown()) << c.name;
    }
    // Half transparent, the page's still picture is drawn over what lies beneath; it is taken once
    // the engine has drawn the page again since it came back.
    ASSERT_TRUE(screen.waitForPixel({300, 250}, 0, 0, 255));
    web.setAlpha(0.5);
    screen.settle();
    EXPECT_TRUE(near(screen.pixel({300, 250}), 100, 100, 228, 20));
    web.setAlpha(1);

    // Inside a clipping view only the part within it shows.
    auto clip = std::make_shared<View>(Rect(150, 150, 200, 100));
    clip->setClipsToBounds(true);
    screenView.addSubview(clip);
    web.setFrame(Rect(-50, -50, 400, 300));
    clip->addSubview(screen.web);
    screen.settle();
    ASSERT_TRUE(screen.nativeShown());
    EXPECT_EQ(screen.nativeGeometry(), QRect(100, 100, 400, 300));
    EXPECT_EQ(screen.engineView()->parentWidget()->geometry(), QRect(150, 150, 200, 100));
}
