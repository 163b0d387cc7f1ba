// Loads: a file page with the files beside it, failures whose reports never hold the address, and
// pages whose scripts are switched off.
#include <gtest/gtest.h>

#include <QImage>
#include <QWebEnginePage>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "support/FixtureServer.h"
#include "WebViewSupport.h"

using namespace webtest;
using platform::FileUtil;
using platform::Value;
using testsupport::FixtureServer;

namespace {

// Joins the parts without escaping, so it suits only paths that need none. WebView::fileAddress,
// tested at the end, does the escaping.
std::string fileAddress(const std::string& path) { return "file://" + path; }

}  // namespace

// The page names its neighbours by relative addresses, so each colour below appears only if the
// view resolves them against the page's own folder and may read local files there. The font has no
// colour of its own: a script turns a box green once PageFont has loaded.
TEST(WebViewLoading, AFilePageFindsItsStyleSheetFontAndPictureBesideIt) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("about.html"), R"html(<html><head>
<meta charset="utf-8"><link rel="stylesheet" href="landscape.css"></head><body>
<img src="logo.png" style="position:absolute; left:0; top:0; width:40px; height:40px">
<p style="position:absolute; left:0; top:60px">Азбука</p>
<div id="font" style="position:absolute; left:100px; top:0; width:40px; height:40px"></div>
<script>document.fonts.load("20px PageFont").then(function (faces) {
  if (faces.length) document.getElementById("font").style.background = "rgb(0, 200, 0)";
});</script></body></html>)html"));
    // The font is reached through the style sheet, so the green box needs both files. The yellow
    // background shows the style sheet on its own.
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("landscape.css"),
                                              "@font-face { font-family: PageFont; src: url(PTS55F.ttf); }\n"
                                              "body { margin: 0; background: rgb(255, 255, 0); font-family: PageFont; }\n"));
    // Throws, and so fails the test, if this font is not installed on the machine.
    std::filesystem::copy_file("/usr/share/fonts/truetype/paratype/PTS55F.ttf", dir.file("PTS55F.ttf"));
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    ASSERT_TRUE(logo.save(QString::fromStdString(dir.file("logo.png"))));
    WebScreen screen;

    ASSERT_TRUE(screen.load(fileAddress(dir.file("about.html")))) << screen.delegate->joined();
    EXPECT_EQ(screen.web->url(), fileAddress(dir.file("about.html")));
    // Pixels are counted in the window and the view begins at (100, 100). So (120, 120) is (20,
    // 20) on the page, inside the 40 by 40 picture, and (220, 120) is (120, 20), inside the font
    // box.
    EXPECT_TRUE(screen.waitForPixel({120, 120}, 255, 0, 0));    // the picture
    EXPECT_TRUE(screen.waitForPixel({400, 300}, 255, 255, 0));  // the style sheet
    EXPECT_TRUE(screen.waitForPixel({220, 120}, 0, 200, 0));    // the font
}

// Runs two loads that must fail for different reasons through one screen. Each must give exactly
// one error with some text, leave the view idle, and keep the host out of both the error text and
// the log.
TEST(WebViewLoading, FailuresAreReportedWithoutTheAddress) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
                      " -addext subjectAltName=IP:127.0.0.1 -keyout " + dir.file("key.pem") + " -out " +
                      dir.file("cert.pem") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl makes the test certificate";
    FixtureServer https(FixtureServer::Options{{}, {}, dir.file("cert.pem"), dir.file("key.pem")});
    https.route("GET", "/secret", Value::dictionary({{"body", "<html><body>secret</body></html>"}}));
    // Nothing listens on this port, so the connection is refused at once instead of timing out.
    const int closedPort = testsupport::unusedLocalPort();
    struct Case {
        const char* name;
        std::string address;
        // A plain function pointer is enough because the lambdas capture nothing. It lets one case
        // ask for an exact code and the other for a range, -200 down to -299.
        bool (*expectedCode)(int);
    } cases[] = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(closedPort) + "/page", [](int c) { return c == -102; }},
        {"self-signed certificate", https.url("/secret"), [](int c) { return c <= -200 && c > -300; }},
    };
    WebScreen screen;
    for (const auto& c : cases) {
        platform::Log::Capture capture;
        // The screen is shared by the cases, so the errors of the previous one must go before the
        // count below means anything.
        screen.delegate->errors.clear();
        EXPECT_FALSE(screen.load(c.address)) << c.name;
        ASSERT_EQ(screen.delegate->errors.size(), 1u) << c.name << "\n" << screen.delegate->joined();
        const WebError& error = screen.delegate->errors.front();
        EXPECT_TRUE(c.expectedCode(error.code)) << c.name << ": " << error.code;
        EXPECT_FALSE(error.text.empty()) << c.name;
        EXPECT_EQ(error.text.find("127.0.0.1"), std::string::npos) << c.name << ": " << error.text;
        // Also makes sure that something was logged, as the loop over the lines would pass on an
        // empty log.
        EXPECT_TRUE(capture.contains("web view: load failed")) << c.name;
        for (const auto& line : capture.lines()) EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_FALSE(screen.web->isLoading()) << c.name;
    }
    // The handshake has to break off before any HTTP request is sent, so even one recorded request
    // means the page was asked for despite its certificate.
    EXPECT_TRUE(https.requests().empty()) << "the certificate was accepted";
}

TEST(WebViewLoading, APageScriptRunsOnlyWhereJavaScriptIsOn) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("page.html"),
                                              "<html><body style='background: rgb(255, 255, 0)'>"
                                              "<script>document.body.style.background = 'rgb(255, 0, 0)'</script>"
                                              "</body></html>"));
    // A fresh screen for each value shows that scripts are on by default and keeps one setting
    // from leaking into the next round.
    for (bool on : {true, false}) {
        WebScreen screen;
        EXPECT_TRUE(screen.web->isJavaScriptEnabled());
        screen.web->setJavaScriptEnabled(on);
        ASSERT_TRUE(screen.load(fileAddress(dir.file("page.html"))));
        // The script runs before the page is first drawn, so the first picture tells.
        if (on) EXPECT_TRUE(screen.waitForPixel({300, 250}, 255, 0, 0));
        else EXPECT_TRUE(screen.waitForPixel({300, 250}, 255, 255, 0));
    }
}

// The block is 800 wide and the view 400, so fitting needs a zoom of 400 / 800 = 0.5, and without
// the setting the zoom stays at 1.
TEST(WebViewLoading, AWidePageIsZoomedOutToFitOnlyWhenAsked) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    // Without the zero margin the page would be wider than 800 and the expected zoom would be off.
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("wide.html"),
                                              "<html><body style='margin:0'><div style='width:800px; height:50px'></div>"
                                              "</body></html>"));
    for (bool fits : {false, true}) {
        WebScreen screen(Rect(100, 100, 400, 300));
        screen.web->setScalesPageToFit(fits);
        ASSERT_TRUE(screen.load(fileAddress(dir.file("wide.html"))));
        screen.settle();
        QWebEnginePage* page = screen.engineView()->page();
        const double expected = fits ? 0.5 : 1.0;
        // The zoom may change some time after the load is reported, so it is polled, with a small
        // tolerance for rounding.
        EXPECT_TRUE(platform::test::pumpUntil([&] { return std::abs(page->zoomFactor() - expected) < 0.01; }, 10))
            << "fits " << fits << ": zoom " << page->zoomFactor();
    }
}

// The background colour is clear in both rounds, so only the opaque flag decides what lies behind
// the page: white (255) when opaque, the grey screen (200) when not.
TEST(WebViewLoading, AClearViewThatIsNotOpaqueShowsTheViewsBeneathThePage) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("clear.html"),
                                              "<html><body style='margin:0'><div style='width:100px; height:100px; "
                                              "background: rgb(255, 0, 0)'></div></body></html>"));
    for (bool opaque : {true, false}) {
        WebScreen screen(Rect(100, 100, 400, 300));  // over a grey screen
        screen.web->setOpaque(opaque);
        screen.web->setBackgroundColor(Color::clear());
        ASSERT_TRUE(screen.load(fileAddress(dir.file("clear.html"))));
        // Waiting for the red block first proves that the page has been drawn. Otherwise the grey
        // checked next could be the screen before the page arrived.
        ASSERT_TRUE(screen.waitForPixel({150, 150}, 255, 0, 0));
        const int beneath = opaque ? 255 : 200;
        EXPECT_TRUE(screen.waitForPixel({400, 300}, beneath, beneath, beneath)) << "opaque " << opaque;
        // The real widget shows the same.
        const QColor real = screen.windowWidget().grab().toImage().pixelColor(400, 300);
        EXPECT_EQ(real, QColor(beneath, beneath, beneath)) << "opaque " << opaque;
    }
}

TEST(WebViewLoading, AFileAddressIsPercentEscaped) {
    // The space, the two UTF-8 bytes of é and the # are escaped while the slashes stay. A bare #
    // would cut the path short and start a fragment.
    EXPECT_EQ(WebView::fileAddress("/tmp/a b/é#1.html"), "file:///tmp/a%20b/%C3%A9%231.html");
}
