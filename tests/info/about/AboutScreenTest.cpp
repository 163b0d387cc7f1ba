// The about screen under a real display: the bundle page with its logo and font, a newer page from
// the server, store and web links inside the page, the link row, and reloads on the updater's report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>

#include <cmath>
#include <thread>

#include "info/AboutButton.h"
#include "info/AboutButtonsContainer.h"
#include "info/AboutController.h"
#include "info/InfoTestSupport.h"
#include "info/ZQUpdater.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/WindowImpl.h"
#include "platform/web/WebView.h"
#include "support/FixtureServer.h"

using namespace infotest;
using namespace platform::ui;
using platform::FileUtil;
using testsupport::EnvScope;
using testsupport::FixtureServer;

namespace {

// The about screen pushed on a navigation stack of a tablet window, in English.
struct AboutScreen {
    AboutScreen() : globals(true), driver(platform::Device::Idiom::Pad) {
        setLanguage(1);
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
    }
    void open() {
        controller = std::make_shared<AboutController>();
        navigation->pushViewController(controller, false);
        driver.advance(0.1);
    }
    WebView& web() { return *controller->web(); }
    QWebEngineView* engine() { return driver.window().impl().widget->findChild<QWebEngineView*>(); }
    // The engine works in real time, beside the manual clock.
    bool waitUntil(const std::function<bool()>& done, double seconds = 30) {
        return platform::test::pumpUntil(done, seconds);
    }
    bool waitForLoad() {
        return waitUntil([&] { return !web().url().empty() && !web().isLoading() && engine(); });
    }
    // A script in the page's own world of the test, which runs though the page's scripts do not.
    QVariant evaluate(const QString& script) {
        QVariant result;
        bool done = false;
        engine()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        waitUntil([&] { return done; }, 10);
        return result;
    }
    // A click of the mouse on an element of the page, as a user makes it (the engine lets a page
    // from a file go on to the web only by the user's own clicks).
    void click(const char* id) {
        // While an alert goes away the page shows as a still picture; its widget takes clicks again after.
        ASSERT_TRUE(waitUntil([&] {
            QWidget* window = driver.window().impl().widget.get();
            return engine()->isVisibleTo(window) && engine()->parentWidget()->isVisible();
        }));
        // A user clicks what the page shows: once it is drawn at the view's zoom again (the engine
        // works through a refused link, and the page's return from under an alert, on its own time).
        ASSERT_TRUE(waitUntil([&] {
            return std::abs(evaluate("document.visibilityState == 'visible' ? devicePixelRatio : 0").toDouble() -
                            engine()->page()->zoomFactor()) < 1e-3;
        }));
        QVariantList box = evaluate(QString("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                                            "(document.getElementById('%1').getBoundingClientRect())").arg(id)).toList();
        ASSERT_EQ(box.size(), 2);
        const double zoom = engine()->page()->zoomFactor();
        QWidget* widget = engine()->focusProxy();
        const QPoint at(int(box[0].toDouble() * zoom), int(box[1].toDouble() * zoom));
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    std::string title() { return engine() ? engine()->page()->title().toStdString() : ""; }
    std::string cached(const std::string& name) { return FileUtil::readFile(home.caches() + "/" + name).value_or(""); }

    platform::test::TempHome home;
    DeviceGlobals globals;
    TestDriver driver;
    testsupport::OpenerScope openerScope;
    AnalyticsScope analytics;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<AboutController> controller;
};

}  // namespace

TEST(AboutScreen, TheBundlePageShowsItsLogoInPTSansInsideTheWhiteBox) {
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    AboutScreen screen;
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    EXPECT_EQ(screen.controller->title(), "About");
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey), "Pelkora: About controller");
    EXPECT_EQ(screen.web().url(), WebView::fileAddress(screen.home.caches() + "/about_eng.html"));
    EXPECT_FALSE(screen.web().isJavaScriptEnabled());
    EXPECT_TRUE(screen.web().scalesPageToFit());
    EXPECT_FALSE(screen.web().isOpaque());

    // The box and the page view inside it, the row under them, as the view is sized under the bar.
    const Rect bounds = screen.controller->view()->bounds();
    const auto& views = screen.controller->view()->subviews();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[1]->frame(), Rect(5, 10, bounds.width() - 10, bounds.height() - 80));
    EXPECT_EQ(views[1]->layer().cornerRadius(), 10);
    EXPECT_EQ(views[1]->layer().borderColor(), Color::rgb255(171, 171, 171));
    EXPECT_EQ(views[2].get(), &screen.web());
    EXPECT_EQ(screen.web().frame(), Rect(15, 20, bounds.width() - 30, bounds.height() - 100));
    EXPECT_EQ(views[3]->frame(), Rect(3, bounds.height() - 65, bounds.width() - 6, 50));

    // The logo and the font come from the files beside the page in Caches.
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.evaluate("[...document.fonts].map(f => f.family + ' ' + f.status).join()").toString() ==
               "PT Sans loaded";
    })) << screen.evaluate("[...document.fonts].map(f => f.family + ' ' + f.status).join()").toString().toStdString();
    EXPECT_EQ(screen.evaluate("getComputedStyle(document.body).fontFamily").toString(), "\"PT Sans\", sans-serif");
    EXPECT_EQ(screen.evaluate("document.querySelector('img.logo').src").toString().toStdString(),
              WebView::fileAddress(screen.home.caches() + "/logo_eng.png"));
    EXPECT_EQ(screen.evaluate("document.querySelector('img.logo').naturalWidth").toInt(), 640);
}

// The server's page counts only when it is newer than three hours before the cached copy's date;
// the newer one replaces the page and the view reloads it.
TEST(AboutScreen, ANewerPageFromTheServerReplacesTheBundlesAndTheViewReloads) {
    FixtureServer server(FixtureServer::Options{{AC_SOURCE_DIR "/tests/info/about_server.py"}, {}, {}, {}});
    EnvScope address("ALPHABET_CARDS_ABOUT_PAGE_URL", server.url(""));
    EnvScope online("ALPHABET_CARDS_NETWORK", "wifi");
    const std::string page = "<html><head><title>From the server</title></head><body><h1>New</h1></body></html>";
    const double now = platform::Clock::wallTime();
    auto put = [&](double modified) {
        server.command(platform::Value::dictionary({{"cmd", "about_page"}, {"path", "/about/en"}, {"body", page}, {"modified", modified}}));
    };
    AboutScreen screen;

    put(now - 5 * 3600);
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    ASSERT_TRUE(screen.waitUntil([&] { return server.requests().size() == 1; }));
    screen.driver.advance(0.5);
    EXPECT_EQ(screen.title(), "Alphabet Cards");
    EXPECT_EQ(server.requests()[0].method, "POST");

    put(now - 3600);
    screen.navigation->popViewController(false);
    screen.open();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.title() == "From the server"; })) << screen.title();
    EXPECT_EQ(screen.cached("about_eng.html"), page);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(AboutScreen, AStoreLinkAsksAndOnYesSendsOneEventAndOpensTheStorePage) {
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    EnvScope store("ALPHABET_CARDS_STORE_PAGE_URL", "https://store.example/alphabet-cards");
    AboutScreen screen;
    // A page as the updater may have stored it, with a script that must not run.
    ASSERT_TRUE(FileUtil::writeFileAtomically(
        screen.home.caches() + "/about_eng.html",
        "<html><head><title>Stored</title></head><body><p><a id='store' href='itms-apps://itunes.example/app/id1'>Buy</a></p>"
        "<script>document.title = 'ran'</script></body></html>"));
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    EXPECT_EQ(screen.title(), "Stored");
    const std::string shown = screen.web().url();

    auto click = [&](const char* id) { screen.click(id); };
    click("store");
    ASSERT_TRUE(screen.waitUntil([&] { return screen.driver.alertVisible(); }));
    EXPECT_EQ(screen.driver.alert().title, "Application store");
    EXPECT_EQ(screen.driver.alert().message, "Open this application's page in the store?");
    EXPECT_EQ(screen.driver.alert().buttons, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(screen.controller->appURl(), "itms-apps://itunes.example/app/id1");
    ASSERT_TRUE(screen.driver.answerAlert(0));
    EXPECT_TRUE(screen.analytics.first->events.empty());
    EXPECT_TRUE(screen.openerScope.opener->opened.empty());
    EXPECT_EQ(screen.web().url(), shown);

    click("store");
    ASSERT_TRUE(screen.waitUntil([&] { return screen.driver.alertVisible(); }));
    ASSERT_TRUE(screen.driver.answerAlert(1));
    const std::vector<std::string> event = {"Открытие iTunes {Девайс=iPad, Язык интерфейса=eng}"};
    EXPECT_EQ(screen.analytics.first->events, event);
    EXPECT_EQ(screen.analytics.second->events, event);
    EXPECT_EQ(screen.openerScope.opener->opened, (std::vector<std::string>{"https://store.example/alphabet-cards"}));
    EXPECT_EQ(screen.web().url(), shown);
}

// A web link on a fresh page; a page after a refused address and an alert is WebViewWindow's case.
TEST(AboutScreen, AWebLinkLoadsInThePageView) {
    FixtureServer server;
    server.route("GET", "/elsewhere", platform::Value::dictionary({{"body", "<html><head><title>Elsewhere</title></head></html>"}}));
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    AboutScreen screen;
    ASSERT_TRUE(FileUtil::writeFileAtomically(
        screen.home.caches() + "/about_eng.html",
        "<html><head><title>Stored</title></head><body><p><a id='web' href='" + server.url("/elsewhere") + "'>Web</a></p></body></html>"));
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    screen.click("web");
    ASSERT_TRUE(screen.waitUntil([&] { return screen.title() == "Elsewhere"; })) << screen.title();
    EXPECT_EQ(screen.web().url(), server.url("/elsewhere"));
    EXPECT_TRUE(screen.openerScope.opener->opened.empty());
}

TEST(AboutScreen, WithoutAStorePageYesSendsTheEventAndTellsTheLinkIsNotSetUp) {
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    EnvScope store("ALPHABET_CARDS_STORE_PAGE_URL", "");
    AboutScreen screen;
    ASSERT_TRUE(FileUtil::writeFileAtomically(screen.home.caches() + "/about_eng.html",
                                              "<html><body><a id='store' href='itms-apps://x/1'>Buy</a></body></html>"));
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    screen.click("store");
    ASSERT_TRUE(screen.waitUntil([&] { return screen.driver.alertVisible(); }));
    ASSERT_TRUE(screen.driver.answerAlert(1));
    ASSERT_TRUE(screen.driver.alertVisible());
    EXPECT_EQ(screen.driver.alert().message, "This link is not set up in this copy of the application.");
    EXPECT_EQ(screen.analytics.first->events.size(), 1u);
    EXPECT_TRUE(screen.openerScope.opener->opened.empty());
}

TEST(AboutScreen, TheLinkRowAsksOverThePage) {
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    EnvScope twitter("ALPHABET_CARDS_PRODUCT_TWITTER_URL", "https://twitter.example/alphabetcards");
    AboutScreen screen;
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    AboutButton& button = *screen.controller->buttons()->twitterButton();
    screen.driver.tap(button.convertPointToView({20, 25}, nullptr));
    ASSERT_TRUE(screen.driver.alertVisible());
    EXPECT_EQ(screen.driver.alert().message, "Open our Twitter page?");
    ASSERT_TRUE(screen.driver.answerAlert(1));
    EXPECT_EQ(screen.openerScope.opener->opened, (std::vector<std::string>{"https://twitter.example/alphabetcards"}));
}

TEST(AboutScreen, AReportFromAnotherThreadReloadsThePageOnce) {
    EnvScope noServer("ALPHABET_CARDS_ABOUT_PAGE_URL", "");
    AboutScreen screen;
    screen.open();
    ASSERT_TRUE(screen.waitForLoad());
    int starts = 0;
    QObject::connect(screen.engine()->page(), &QWebEnginePage::loadStarted, [&] { ++starts; });
    ASSERT_TRUE(FileUtil::writeFileAtomically(screen.home.caches() + "/about_eng.html",
                                              "<html><head><title>Updated</title></head></html>"));
    std::thread([] {
        platform::NotificationCenter::defaultCenter().post(kZQUpdaterSucceed, ZQUpdater::notificationObject());
    }).join();
    ASSERT_TRUE(screen.waitUntil([&] { return screen.title() == "Updated"; })) << screen.title();
    platform::test::pumpMainLoop(0.5);
    EXPECT_EQ(starts, 1);

    // A screen that is gone reloads nothing.
    screen.navigation->popViewController(false);
    std::weak_ptr<AboutController> gone = screen.controller;
    screen.controller.reset();
    screen.driver.advance(0.1);
    EXPECT_TRUE(gone.expired());
    std::thread([] { platform::NotificationCenter::defaultCenter().post(kZQUpdaterSucceed, ZQUpdater::notificationObject()); }).join();
    platform::test::pumpMainLoop(0.2);
}
