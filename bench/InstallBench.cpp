// Installing a set archive of about 50 MB from a local server (download streamed to disk, then the safe
// extractor), against `unzip -o` of the same file, and the peak memory of an installation of a 5 MB and
// of a 50 MB archive. The goal, as goal_ratio of the large installation: no slower than `unzip -o`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "../tests/support/FixtureServer.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/server/SetInstaller.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"

namespace fs = std::filesystem;
using platform::Value;

namespace {

// path is the file that `unzip` and the extractor read from disk; url is where the fixture server
// hands out the same file for an installation.
struct Archive {
    std::string path, url;
    double megabytes = 0;
};

struct Environment {
    // The environment variables are set before the paths are reloaded and before the catalogue
    // manager is first asked for, so both start from the temporary home and not from the user's
    // own.
    Environment() {
        // mkdtemp writes the folder's final name over the X characters, so it needs this mutable
        // string and not a constant.
        std::string tmpl = (fs::temp_directory_path() / "ac-install-bench-XXXXXX").string();
        home = ::mkdtemp(tmpl.data());
        ::setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
        ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 1);
        ::setenv("ALPHABET_CARDS_NETWORK", "wifi", 1);
        ::unsetenv("ALPHABET_CARDS_SET_SERVER_URL");
        platform::Paths::reload();
        testsupport::FixtureServer::Options options;
        options.handlers = {AC_SOURCE_DIR "/tests/support/set_server.py"};
        options.options = {{"salt", "unused"}};
        server = std::make_unique<testsupport::FixtureServer>(options);
        CardSetsManager::manager();
    }
    ~Environment() {
        server.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // Pictures of incompressible bytes and sounds that compress well, as a set's archive holds them.
    const Archive& archive(int pictures) {
        // One archive is built for each picture count and then reused. Adding to a std::map leaves
        // references to its other entries valid, so a caller may hold the returned reference while
        // further archives are made.
        auto found = archives.find(pictures);
        if (found != archives.end()) return found->second;
        // For 10 pictures this lists 10 entries of 512 KiB and 5 sounds; for 100 pictures, 100 and
        // 50.
        platform::Array entries;
        for (int i = 0; i < pictures; ++i)
            entries.push_back(Value::dictionary({{"name", "card" + std::to_string(i) + "~ipad.png"}, {"random", 512 * 1024}, {"seed", i}}));
        // i % 7 gives seven different texts, so sounds 0, 7 and 14 repeat the same one.
        for (int i = 0; i < pictures / 2; ++i)
            entries.push_back(Value::dictionary(
                {{"name", "sounds/card" + std::to_string(i) + ".caf"}, {"repeat", "caff-pcm-" + std::to_string(i % 7)}, {"count", 40000}}));
        Archive a;
        a.path = home + "/bench-" + std::to_string(pictures) + ".zip";
        // The archive must be written before its size is taken below: this form of file_size
        // throws when the file is absent.
        server->command(Value::dictionary({{"cmd", "make_zip"}, {"path", a.path}, {"entries", Value(entries)}}));
        server->route("GET", "/" + std::to_string(pictures) + ".zip", Value::dictionary({{"body_file", a.path}}));
        a.url = server->url("/" + std::to_string(pictures) + ".zip");
        // Decimal megabytes (1e6 bytes), whereas peak_growth_MB further down divides kB by 1024.
        a.megabytes = double(fs::file_size(a.path)) / 1e6;
        return archives.emplace(pictures, a).first->second;
    }

    std::string home;
    std::unique_ptr<testsupport::FixtureServer> server;
    std::map<int, Archive> archives;
};

// Built at the first call and never deleted, so the references that archive() returns hold until
// the process ends.
Environment& environment() {
    static auto* e = new Environment;
    return *e;
}

// A memory figure of this process in kB: "VmHWM" (the peak since the last reset) or "VmRSS".
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // A line has the form "VmRSS:    81234 kB". rfind at position 0 tests for the prefix, and atol
    // skips the blanks and stops before the unit. A field that is not found gives 0.
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}
// On Linux, writing 5 here sets VmHWM back to the current resident size. The temporary stream
// closes at the end of the statement, which flushes the write.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The fastest time in seconds under "unzip", "unpack" and "install". The benchmarks fill it;
// BM_Install's goal and the summary in main read it.
std::map<std::string, double> best;

void record(const std::string& name, double time) {
    auto it = best.find(name);
    if (it == best.end() || time < it->second) best[name] = time;
}

constexpr int kLarge = 100;  // 100 pictures of 512 KiB: about 53 MB
constexpr int kSmall = 10;
constexpr double kInstallGoal = 1.0;  // times `unzip -o`

// One `unzip -o` of the archive into a fresh folder: its time, or a negative one when it failed.
double unzipOnce(const Archive& archive) {
    std::string target = environment().home + "/unzip-target";
    std::string command = "unzip -o -q '" + archive.path + "' -d '" + target + "'";
    // Clearing happens before the clock starts, so the deletion is not timed and every run writes
    // into an absent folder.
    fs::remove_all(target);
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    double t = seconds(start);
    record("unzip", t);
    return t;
}

void BM_UnzipO(benchmark::State& state) {
    const auto& archive = environment().archive(int(state.range(0)));
    for (auto _ : state) {
        double t = unzipOnce(archive);
        // SkipWithError ends the loop but not this pass through its body, so the -1 of a failed
        // run still reaches the next line and is raised to 0 there.
        if (t < 0) state.SkipWithError("unzip failed");
        state.SetIterationTime(std::max(t, 0.0));
    }
    state.counters["archive_MB"] = archive.megabytes;
}

void BM_Install(benchmark::State& state) {
    const auto& archive = environment().archive(int(state.range(0)));
    SetInstaller installer{SetServerClient("", "")};
    auto set = std::make_shared<CardSet>();
    set->setSetId("bench" + std::to_string(state.range(0)));
    set->setExplicitURL(archive.url);
    long growth = 0;
    for (auto _ : state) {
        // Each pass starts as if the set had never been installed. Without the flag reset, the
        // isDownloaded() check below could pass on the success of an earlier pass.
        fs::remove_all(set->homeFolder());
        set->setIsDownloaded(false);
        set->setDownloadInProgress(true);
        long before = statusKilobytes("VmRSS");
        // The peak is reset after the resident size is read, so the difference is what this
        // installation added: 80000 kB before and a peak of 86144 kB give 6144 kB, reported as 6.
        // The largest growth of all passes is kept.
        resetPeak();
        auto start = std::chrono::steady_clock::now();
        installer.getResourcesForSet(set);
        double t = seconds(start);
        growth = std::max(growth, statusKilobytes("VmHWM") - before);
        state.SetIterationTime(t);
        if (!set->isDownloaded()) state.SkipWithError("installation failed");
        if (state.range(0) == kLarge) record("install", t);
    }
    state.counters["archive_MB"] = archive.megabytes;
    state.counters["peak_growth_MB"] = double(growth) / 1024;
    // Goal: no slower than `unzip -o` of the same archive (best of each in this run).
    if (state.range(0) == kLarge) {
        // When a filter left out BM_UnzipO, one run is made here to compare with. If that fails
        // too, the goal counters are left out.
        if (!best.count("unzip") && unzipOnce(archive) < 0) return;
        state.counters["unzip_ms"] = best["unzip"] * 1000;
        // An installation of 600 ms against 800 ms for `unzip -o` gives 0.75; up to 1 meets the
        // goal.
        state.counters["goal_ratio"] = best["install"] / best["unzip"] / kInstallGoal;
    }
}

// Extraction alone from the local file, with no server or installer, to show how much of
// BM_Install's time is unpacking.
void BM_Unpack(benchmark::State& state) {
    const auto& archive = environment().archive(int(state.range(0)));
    std::string target = environment().home + "/unpack-target";
    for (auto _ : state) {
        fs::remove_all(target);
        auto start = std::chrono::steady_clock::now();
        if (!platform::ZipExtractor::extract(archive.path, target).ok()) state.SkipWithError("extract failed");
        double t = seconds(start);
        state.SetIterationTime(t);
        record("unpack", t);
    }
    state.counters["archive_MB"] = archive.megabytes;
}

}  // namespace

// Benchmarks run in the order of registration, so the `unzip -o` times are normally there when
// BM_Install needs them. Manual time keeps the clearing of folders out of the figures.
BENCHMARK(BM_UnzipO)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Unpack)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Install)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // count() is asked first because operator[] would add a missing name with time 0; after a
    // filtered run the summary is left out.
    if (best.count("install") && best.count("unzip") && best.count("unpack"))
        std::printf("best of 5: install %.0f ms, unpack only %.0f ms, unzip -o %.0f ms; install / unzip -o = %.2f\n",
                    best["install"] * 1000, best["unpack"] * 1000, best["unzip"] * 1000, best["install"] / best["unzip"]);
    CardSetsManager::resetForTesting();
    return 0;
}
