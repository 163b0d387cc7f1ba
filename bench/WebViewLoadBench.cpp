// Time from loadRequest of a file page like the about page (text, a picture, a style sheet with a
// font) to did-finish-load: for the first web view of a process, engine start included (median of
// 5 processes), and for a reload in the same view. Needs a display: ./dev bench runs it under
// xvfb-run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Device.h"
#include "platform/foundation/EventLoop.h"
#include "platform/foundation/FileUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

// Handed to posix_spawn so that a child sees the AC_WEB_BENCH_FOLDER that main has set and loads
// the same page.
extern char** environ;

using namespace platform;
using namespace platform::ui;

namespace {

// Set in main before the benchmarks run or a first load begins.
std::string gFolder;  // the page and its files; also the data home
// The program's own path, from argv[0], which spawnFirstLoad starts again; posix_spawn does not
// search PATH, so it has to resolve as it stands.
const char* gSelf = nullptr;

// Runs in the process that makes the folder, once; the others find the page in place.
void writePage(const std::string& folder) {
    FileUtil::writeFileAtomically(folder + "/about.html", R"html(<html><head><meta charset="utf-8">
<link rel="stylesheet" href="landscape.css"></head><body><img src="logo.png" width="120" height="60">
<h1>Азбука в картинках</h1><p>Карточки с буквами, словами и звуками; голос ребёнка на каждой карточке.</p>
<p>Picture cards with letters, words and sounds, and the child's own voice on every card.</p></body></html>)html");
    FileUtil::writeFileAtomically(folder + "/landscape.css",
                                  "@font-face { font-family: PageFont; src: url(PTS55F.ttf); }\n"
                                  "body { font-family: PageFont; font-size: 17px; background: transparent; }\n");
    std::error_code ec;
    // With an error code instead of an exception, a machine without this font still runs the
    // benchmark, and the page falls back to another font.
    std::filesystem::copy_file("/usr/share/fonts/truetype/paratype/PTS55F.ttf", folder + "/PTS55F.ttf",
                               std::filesystem::copy_options::overwrite_existing, ec);
    // Twice the 120 x 60 that the img tag asks for.
    QImage logo(240, 120, QImage::Format_ARGB32);
    logo.fill(QColor(40, 120, 200));
    logo.save(QString::fromStdString(folder + "/logo.png"));
}

// The counts only grow, so a caller notes finished before a load and waits for it to pass that
// value. A failure is never reset: one failed load ends every later wait on the same screen.
class Finish : public WebViewDelegate {
public:
    int finished = 0, failed = 0;
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoad(WebView&, const WebError&) override { ++failed; }
};

// A shown window with a web view the size of the about page's, its delegate counting.
struct Screen {
    // The members are initialized before this body runs, so the window can be measured and the
    // delegate handed over here.
    Screen() {
        auto controller = std::make_shared<ViewController>();
        web = std::make_shared<WebView>(Rect(15, 20, window.width() - 30, window.height() - 100));
        web->setOpaque(false);
        web->setBackgroundColor(Color::clear());
        web->setScalesPageToFit(true);
        web->setJavaScriptEnabled(false);
        web->setDelegate(delegate);
        controller->view()->addSubview(web);
        window.setRootViewController(controller);
        window.makeKeyAndVisible();
        // Handles the events that showing the window has queued, before the caller asks for a
        // page.
        EventLoop::processPending();
    }
    // Runs the main loop until the count grows; false after 60 s or a failure.
    bool waitForFinish(int before) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Each pass runs the loop for 1 ms, so the clock is read again soon after a load ends.
        // With before at 0, one did-finish-load makes finished 1 and the wait returns true.
        while (delegate->finished == before && delegate->failed == 0 && std::chrono::steady_clock::now() < end)
            EventLoop::processFor(0.001);
        return delegate->finished > before;
    }
    Window window;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Finish> delegate = std::make_shared<Finish>();
};

std::string pageAddress() { return "file://" + gFolder + "/about.html"; }

// The child's part: one first load, its milliseconds on stdout.
int firstLoad(int argc, char** argv) {
    Device::configure(Device::Idiom::Pad, 1);
    Application app(argc, argv);
    // Qt and the application object already exist here and are left out of the time; building the
    // window and the view is counted.
    const auto start = std::chrono::steady_clock::now();  // the engine starts with the first web view
    Screen screen;
    screen.web->loadRequest(pageAddress());
    // A non-zero exit status is how the parent learns of the failure.
    if (!screen.waitForFinish(0)) return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f\n", ms);
    // Sends the number down the pipe before the screen and the application are torn down.
    std::fflush(stdout);
    return 0;
}

// Starts this program again with --first-load and its stdout on a pipe, then reads the
// milliseconds it prints. Gives -1 when the pipe, the start or the child fails, a value no
// measured time can have.
double spawnFirstLoad() {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes stdout, and the read end, which only the parent
    // uses, is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string flag = "--first-load";
    char* argv[] = {const_cast<char*>(gSelf), flag.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, gSelf, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // read reports the end only when no write end is open, which is why the parent has closed its
    // own copy first; otherwise this loop would wait forever.
    ssize_t n;
    while (rc == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    // Reading comes first, so the child cannot block on a full pipe while the parent waits for it
    // to exit.
    if (rc == 0) ::waitpid(pid, &status, 0);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(text.c_str());
}

void BM_FirstLoadOfAProcess(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 5; ++i) {
            const double ms = spawnFirstLoad();
            if (ms < 0) {
                state.SkipWithError("the first-load process failed");
                return;
            }
            times.push_back(ms);
        }
    }
    // Sorted, the five times give the median at index 2: 900, 400, 420, 410, 430 become 400, 410,
    // 420, 430, 900, so the median is 420 and one slow start does not shift it.
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[2];
    state.counters["min_ms"] = times.front();
    state.counters["max_ms"] = times.back();
}
// One iteration already starts five processes; without the fixed count the library would choose
// how often to repeat that. The time it reports spans all five, so the counters hold the figures
// for a single load.
BENCHMARK(BM_FirstLoadOfAProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReloadInTheSameView(benchmark::State& state) {
    Screen screen;
    // The first load, engine start included, happens before the state loop and so is not timed.
    screen.web->loadRequest(pageAddress());
    if (!screen.waitForFinish(0)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        // Taken before the reload, so that only a finish after this point ends the wait.
        const int before = screen.delegate->finished;
        screen.web->reload();
        if (!screen.waitForFinish(before)) {
            state.SkipWithError("the reload did not finish");
            return;
        }
    }
}
BENCHMARK(BM_ReloadInTheSameView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "WebViewLoadBench needs a display (xvfb-run -a %s)\n", argv[0]);
        return 2;
    }
    gSelf = argv[0];
    // The variable is set for the children by their parent, so they skip making and filling a
    // folder.
    if (const char* folder = std::getenv("AC_WEB_BENCH_FOLDER")) {
        gFolder = folder;
    } else {
        // mkdtemp replaces the six X in place, so the name must be in a writable string.
        gFolder = (std::filesystem::temp_directory_path() / "ac-web-bench-XXXXXX").string();
        if (!::mkdtemp(gFolder.data())) return 1;
        ::setenv("AC_WEB_BENCH_FOLDER", gFolder.c_str(), 1);
        writePage(gFolder);
    }
    // Each process starts with the engine's data of the last: a later start, as the application's.
    ::setenv("ALPHABET_CARDS_HOME", gFolder.c_str(), 1);
    // Checked before the benchmark library reads the arguments; a child does its one load and
    // never reaches the benchmarks or the removal of the folder.
    if (argc > 1 && std::strcmp(argv[1], "--first-load") == 0) return firstLoad(argc, argv);

    benchmark::Initialize(&argc, argv);
    Device::configure(Device::Idiom::Pad, 1);
    Application app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
    return 0;
}
