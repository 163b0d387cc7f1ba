// Save and restore of a large catalogue: 200 sets of 60 cards, each card with a copyright record.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cards/Card.h"
#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/CardSet.h"
#include "platform/foundation/Value.h"

namespace {

constexpr int kSets = 200;
constexpr int kCardsPerSet = 60;

std::vector<std::shared_ptr<CardSet>> makeCatalogue() {
    std::vector<std::shared_ptr<CardSet>> sets;
    auto copyright = CopyrightInfo::initWithDictionary(platform::Value::dictionary(
        {{"sourceURL", "https://example.org/picture"}, {"attribution", true}, {"authorName", "Author"}}));
    for (int s = 0; s < kSets; ++s) {
        auto set = std::make_shared<CardSet>();
        set->setSetId(std::to_string(s));
        set->setName("Set " + std::to_string(s));
        set->setDesc("A set of sixty cards");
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

struct TempFile {
    TempFile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ac-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        path = dir + "/cards.sqlite";
    }
    ~TempFile() { std::filesystem::remove_all(dir); }
    std::string dir, path;
};

void BM_SaveCatalogue(benchmark::State& state) {
    TempFile file;
    auto db = CardDatabase::createDatabaseAtPath(file.path);
    auto sets = makeCatalogue();
    for (auto _ : state)
        if (!db->save(sets)) state.SkipWithError("save failed");
    state.counters["cards"] = kSets * kCardsPerSet;
}
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond);

void BM_RestoreCatalogue(benchmark::State& state) {
    TempFile file;
    auto db = CardDatabase::createDatabaseAtPath(file.path);
    db->save(makeCatalogue());
    for (auto _ : state) {
        auto sets = db->restore();
        if (!sets || sets->size() != size_t(kSets)) state.SkipWithError("restore failed");
        benchmark::DoNotOptimize(sets);
    }
    state.counters["cards"] = kSets * kCardsPerSet;
}
BENCHMARK(BM_RestoreCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
