// Save and restore of a large catalogue: 200 sets of 60 cards, each card with a copyright record,
// against Debian's sqlite3 shell doing the same inserts (one transaction) and the same selects in the
// same run. Goal: at most twice the shell's time (goal_ratio = (ours / shell) / 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cards/Card.h"
#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/CardSet.h"
#include "platform/foundation/Value.h"

namespace {

constexpr int kSets = 200;
constexpr int kCardsPerSet = 60;

// Builds the same sets on each call, so the save and the restore benchmark work on equal data. Ids
// are the loop indices as text; card ids start again at 0 in each set, so a card id is unique only
// within its set.
std::vector<std::shared_ptr<CardSet>> makeCatalogue() {
    std::vector<std::shared_ptr<CardSet>> sets;
    // One record object is shared by all 12,000 cards, yet each card refers to a record when it is
    // saved.
    auto copyright = CopyrightInfo::initWithDictionary(platform::Value::dictionary(
        {{"sourceURL", "https://example.org/picture"}, {"attribution", true}, {"authorName", "Author"}}));
    for (int s = 0; s < kSets; ++s) {
        auto set = std::make_shared<CardSet>();
        set->setSetId(std::to_string(s));
        set->setName("Set " + std::to_string(s));
        set->setDesc("A set of sixty cards");
        // Alternating values keep both cases in the data: even sets are downloaded with language
        // 1, odd ones are not and have language 2.
        set->setIsDownloaded(s % 2 == 0);
        set->setLanguage(1 + s % 2);
        set->setShopIconURL("https://example.org/shop/" + std::to_string(s));
        set->setAvailable(true);
        set->setSupportsLandscape(true);
        std::vector<std::shared_ptr<Card>> cards;
        for (int c = 0; c < kCardsPerSet; ++c) {
            auto card = std::make_shared<Card>();
            std::string id = std::to_string(c);
            card->setCardId(id);
            card->setCardLetter("Б");
            card->setCardName("бобр " + id);
            card->setCardIPadURL("https://example.org/pad/" + id);
            card->setCardIPhoneURL("https://example.org/phone/" + id);
            card->setCardImageFile("bobr" + id);
            card->setAudioFileNameEntity("sounds/bobr" + id + ".caf");
            // True for c = 0, 7, ..., 56, which is 9 of the 60 cards.
            card->setHasCustomAudio(c % 7 == 0);
            card->setCopyright(copyright);
            card->setSet(set);
            cards.push_back(card);
        }
        set->setCards(cards);
        sets.push_back(set);
    }
    return sets;
}

// A fresh directory for the database, the shell's scripts and its own database, removed with all
// its contents at the end of the scope. Declare it before the database object, so that the
// database is released before its directory goes.
struct TempFile {
    TempFile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ac-bench-XXXXXX").string();
        // mkdtemp writes the generated name over the XXXXXX in place, hence the mutable string.
        dir = ::mkdtemp(tmpl.data());
        path = dir + "/cards.sqlite";
    }
    ~TempFile() { std::filesystem::remove_all(dir); }
    std::string dir, path;
};

constexpr double kGoal = 2.0;  // times the shell
constexpr int kShellRuns = 5;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The mean time of the shell running `script` against `database`; negative when it fails.
double shellSeconds(const std::string& database, const std::string& script) {
    std::string command = "sqlite3 -batch '" + database + "' < '" + script + "' > /dev/null";
    auto start = std::chrono::steady_clock::now();
    // Each run starts a new shell process, so its start-up counts in the mean. The script must
    // give the same work when run again on the same database.
    for (int i = 0; i < kShellRuns; ++i)
        if (std::system(command.c_str()) != 0) return -1;
    return secondsSince(start) / kShellRuns;
}

// The rows the catalogue's save writes, as the shell's dump gives them.
std::string insertsOf(const std::string& database) {
    std::string command = "sqlite3 -batch '" + database + "' .dump";
    std::string inserts;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return inserts;
    char buffer[1 << 16];
    std::string dump;
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) dump.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(dump);
    // Keeps only lines that begin an insert; the dump's schema and its own transaction statements
    // are dropped, since the caller supplies both.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("INSERT INTO ", 0) == 0) inserts += line + "\n";
    return inserts;
}

// The temporary stream is closed at the end of the statement, so the script is complete on disk
// before the shell reads it.
void writeScript(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Takes mean seconds for both sides. With ours at 30 ms and the shell at 20 ms the ratio is 1.5 /
// 2 = 0.75, and 1 is exactly at the goal. The check also catches the -1 of a failed shell and
// keeps zero out of the division.
void reportGoal(benchmark::State& state, double ours, double shell) {
    if (shell <= 0) {
        state.SkipWithError("the sqlite3 shell failed (./dev installs it)");
        return;
    }
    state.counters["shell_ms"] = shell * 1000;
    state.counters["goal_ratio"] = ours / shell / kGoal;
}

void BM_SaveCatalogue(benchmark::State& state) {
    TempFile file;
    auto db = CardDatabase::createDatabaseAtPath(file.path);
    auto sets = makeCatalogue();
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!db->save(sets)) state.SkipWithError("save failed");
        total += secondsSince(start);
    }
    // The shell: the same rows into the same tables, in one transaction that empties them first.
    const std::string reference = file.dir + "/shell.sqlite", script = file.dir + "/save.sql";
    // Called for the tables it creates; the returned handle is not kept.
    CardDatabase::createDatabaseAtPath(reference);
    // The deletes let the script run five times without rows piling up. The inserts are read from
    // the database that the timed loop has just filled, so this must come after it.
    writeScript(script, "BEGIN IMMEDIATE;\nDELETE FROM sets;\nDELETE FROM cards;\n" + insertsOf(file.path) + "COMMIT;\n");
    reportGoal(state, total / double(state.iterations()), shellSeconds(reference, script));
    state.counters["cards"] = kSets * kCardsPerSet;
}
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond);

void BM_RestoreCatalogue(benchmark::State& state) {
    TempFile file;
    auto db = CardDatabase::createDatabaseAtPath(file.path);
    db->save(makeCatalogue());
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto sets = db->restore();
        // The clock stops before the check and before the restored sets are destroyed at the end
        // of the iteration, so neither counts towards the ratio.
        total += secondsSince(start);
        if (!sets || sets->size() != size_t(kSets)) state.SkipWithError("restore failed");
        benchmark::DoNotOptimize(sets);
    }
    // The shell: every row of both tables in stored order.
    const std::string script = file.dir + "/restore.sql";
    writeScript(script, "SELECT * FROM sets ORDER BY rowid;\nSELECT * FROM cards ORDER BY rowid;\n");
    reportGoal(state, total / double(state.iterations()), shellSeconds(file.path, script));
    state.counters["cards"] = kSets * kCardsPerSet;
}
BENCHMARK(BM_RestoreCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
