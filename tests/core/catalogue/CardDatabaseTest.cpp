/*
 * Writes card catalogues to a SQLite file in a temporary folder, reads them back and compares them
 * field by field. Some tests then spoil the store between the two steps: a repeated key, a reader
 * that blocks the commit, unusable rows, or tables of an older layout. They look at the result
 * both through the store's own restore and through raw SQL on a second connection, so what is
 * judged is the file and not objects still in memory. The last two tests go through the shared
 * catalogue manager, whose loading and saving partly run in the background, so they wait for it
 * before they look at the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "CatalogueTestSupport.h"
#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/SQLiteDatabase.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

using namespace cards_test;

namespace {

std::vector<std::shared_ptr<CardSet>> sampleSets() {
    auto animals = makeSet("0", {cardEntry("1", "А", "Аист", "aist", "sounds/aist.caf"), cardEntry("2", "Б", "Бобр")});
    animals->setName("Звери");
    animals->setDesc("Первые звери");
    animals->setIsDownloaded(true);
    animals->setLanguage(1);
    animals->setShopIconURL("https://shop.example/0");
    animals->setAvailable(true);
    animals->setSupportsPortrait(false);
    animals->setSupportsLandscape(true);
    animals->setIsFullscreen(true);
    animals->setExplicitURL("https://zip.example/0.zip");
    auto first = animals->cardWithId("1");
    first->setCardIPadURL("https://pad.example/1");
    first->setCardIPhoneURL("https://phone.example/1");
    first->setHasCustomAudio(true);
    first->setNeedsDownload(true);
    first->setCantShare(true);
    first->setCopyright(CopyrightInfo::initWithDictionary(
        Value::dictionary({{"sourceURL", "https://src.example"}, {"attribution", true}, {"authorName", "Ann"}})));
    animals->cardWithId("2")->setNoEntity(true);

    auto bare = makeSet("12", {cardEntry("x", "X", "")});  // no texts, no record: NULLs
    bare->setTemp(true);
    return {animals, bare};
}

// Compares by position, so a changed order fails as surely as a changed value. The second argument
// is the restored side. An ASSERT in here leaves only this helper; the calling test runs on with
// the failure recorded.
void expectSameCatalogue(const std::vector<std::shared_ptr<CardSet>>& a, const std::vector<std::shared_ptr<CardSet>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto &x = *a[i], &y = *b[i];
        SCOPED_TRACE(x.setId());
        EXPECT_EQ(x.setId(), y.setId());
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.desc(), y.desc());
        EXPECT_EQ(x.isDownloaded(), y.isDownloaded());
        EXPECT_EQ(x.temp(), y.temp());
        EXPECT_EQ(x.language(), y.language());
        EXPECT_EQ(x.shopIconURL(), y.shopIconURL());
        EXPECT_EQ(x.available(), y.available());
        EXPECT_EQ(x.supportsPortrait(), y.supportsPortrait());
        EXPECT_EQ(x.supportsLandscape(), y.supportsLandscape());
        EXPECT_EQ(x.isFullscreen(), y.isFullscreen());
        EXPECT_EQ(x.explicitURL(), y.explicitURL());
        // These are local copies of the card lists, which keep the cards alive while c and d refer
        // to them.
        auto xc = x.cards(), yc = y.cards();
        ASSERT_EQ(xc.size(), yc.size());
        for (size_t j = 0; j < xc.size(); ++j) {
            const auto &c = *xc[j], &d = *yc[j];
            // Compares addresses, not ids: a restored card must point back to the very set object
            // that holds it, not to an equal one.
            EXPECT_EQ(d.set().get(), &y);
            EXPECT_EQ(c.cardId(), d.cardId());
            EXPECT_EQ(c.cardLetter(), d.cardLetter());
            EXPECT_EQ(c.cardName(), d.cardName());
            EXPECT_EQ(c.cardIPadURL(), d.cardIPadURL());
            EXPECT_EQ(c.cardIPhoneURL(), d.cardIPhoneURL());
            EXPECT_EQ(c.cardImageFile(), d.cardImageFile());
            EXPECT_EQ(c.basePathAudioFileNameEntity(), d.basePathAudioFileNameEntity());
            EXPECT_EQ(c.hasCustomAudio(), d.hasCustomAudio());
            EXPECT_EQ(c.noEntity(), d.noEntity());
            EXPECT_EQ(c.cantShare(), d.cantShare());
            EXPECT_EQ(c.needsDownload(), d.needsDownload());
            // The presence check has to come first and has to be an ASSERT, because the comparison
            // below dereferences both records once the left one exists.
            ASSERT_EQ(bool(c.copyright()), bool(d.copyright()));
            if (c.copyright()) {
                EXPECT_EQ(*c.copyright(), *d.copyright());
            }
        }
    }
}

}  // namespace

TEST(CardDatabase, SaveAndRestoreKeepEveryFieldAndTheOrder) {
    platform::test::TempDir dir;
    auto db = CardDatabase::createDatabaseAtPath(dir.file("cards.sqlite"));
    ASSERT_TRUE(db);
    auto sets = sampleSets();
    ASSERT_TRUE(db->save(sets));
    ASSERT_TRUE(db->save(sets));  // a second save replaces, it does not add
    // A second connection sees only what was committed to the file, so a save left in an open
    // transaction would show up here as missing rows.
    auto reopened = CardDatabase::openDatabase(dir.file("cards.sqlite"));
    auto restored = reopened->restore();
    ASSERT_TRUE(restored);
    expectSameCatalogue(sets, *restored);

    // Missing texts and records are stored as NULL.
    SQLiteDatabase raw(dir.file("cards.sqlite"));
    // The getters compared above may give the same answer for NULL and for an empty text, so the
    // columns are read directly. The index passed to isNull follows the SELECT list: 0 is
    // description, 1 is shopURL, 2 is explicitURL.
    auto row = raw.prepare("SELECT description, shopURL, explicitURL FROM sets WHERE id = '12'");
    ASSERT_EQ(row->step(), SQLiteStatement::StepResult::Row);
    EXPECT_TRUE(row->isNull(0) && row->isNull(1) && row->isNull(2));
    auto card = raw.prepare("SELECT iphone_url, ipad_url, soundEntity, copyright FROM cards WHERE setId = '12'");
    ASSERT_EQ(card->step(), SQLiteStatement::StepResult::Row);
    EXPECT_TRUE(card->isNull(0) && card->isNull(1) && card->isNull(2) && card->isNull(3));
}

TEST(CardDatabase, FailedSaveLeavesThePreviousRows) {
    platform::test::TempDir dir;
    auto db = CardDatabase::createDatabaseAtPath(dir.file("cards.sqlite"));
    auto sets = sampleSets();
    ASSERT_TRUE(db->save(sets));
    // A catalogue that names a set twice fails on the key half way through.
    auto twice = sampleSets();
    // The ids now run "0", "12", "0", so the collision comes only at the third set, after two good
    // ones have been taken.
    twice.push_back(makeSet("0", {cardEntry("9", "Я", "Як")}));
    platform::Log::Capture log;
    EXPECT_FALSE(db->save(twice));
    EXPECT_TRUE(log.contains("Aborting due to a database error"));
    expectSameCatalogue(sets, *db->restore());
    // SQLite does not nest BEGIN, so a transaction left open by the failed save would make the
    // next one fail as well.
    EXPECT_FALSE(db->connection().inTransaction());
    EXPECT_TRUE(db->save(sets));  // the store still works
}

TEST(CardDatabase, SaveWhoseCommitFailsIsRolledBackAndTheNextSaveWrites) {
    platform::test::TempDir dir;
    auto db = CardDatabase::createDatabaseAtPath(dir.file("cards.sqlite"));
    auto sets = sampleSets();
    ASSERT_TRUE(db->save(sets));
    // With no waiting time a blocked commit reports busy at once. The reader lives on this same
    // thread and cannot finish meanwhile, so waiting could only delay the same failure.
    sqlite3_busy_timeout(db->connection().handle(), 0);
    auto renamed = sampleSets();
    renamed[0]->setName("Renamed");
    {
        // A reader in the middle of a read keeps the commit from taking the file.
        SQLiteDatabase reader(dir.file("cards.sqlite"));
        // A plain BEGIN takes no lock yet. The first step that reads a row takes the shared lock,
        // and the open transaction then holds it, which is why the test steps the statement before
        // it tries the save.
        ASSERT_TRUE(reader.execute("BEGIN"));
        auto reading = reader.prepare("SELECT id FROM sets");
        ASSERT_EQ(reading->step(), SQLiteStatement::StepResult::Row);
        platform::Log::Capture log;
        EXPECT_FALSE(db->save(renamed));
        EXPECT_TRUE(log.contains("committing the save"));
        EXPECT_FALSE(db->connection().inTransaction());
        // The statement has to end before the COMMIT, because an unfinished read keeps its shared
        // lock and the later save would still be blocked.
        reading.reset();
        ASSERT_TRUE(reader.execute("COMMIT"));
    }
    expectSameCatalogue(sets, *db->restore());
    ASSERT_TRUE(db->save(renamed));  // later saves are not shut out by the failed one
    expectSameCatalogue(renamed, *CardDatabase::openDatabase(dir.file("cards.sqlite"))->restore());
}

TEST(CardDatabase, RestoreLeavesOutRowsThatCannotBeUsed) {
    platform::test::TempDir dir;
    auto db = CardDatabase::createDatabaseAtPath(dir.file("cards.sqlite"));
    ASSERT_TRUE(db->save(sampleSets()));
    auto& raw = db->connection();
    // A set's id becomes part of its folder name, as in "/set12/", so an id with "../" would lead
    // out of the cache folder.
    ASSERT_TRUE(raw.execute("INSERT INTO sets (id, name) VALUES ('../../evil', 'x')"));
    ASSERT_TRUE(raw.execute("INSERT INTO cards (id, setId, letter) VALUES ('3', 'gone', 'A')"));
    ASSERT_TRUE(raw.execute("INSERT INTO cards (id, setId, letter, image) VALUES ('4', '0', 'A', '../../../x')"));
    ASSERT_TRUE(raw.execute("INSERT INTO cards (id, setId, letter, copyright) VALUES ('5', '0', 'A', x'00ff')"));
    platform::Log::Capture log;
    auto restored = db->restore();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 2u);
    auto ids = [](const CardSet& s) {
        std::vector<std::string> out;
        for (const auto& c : s.cards()) out.push_back(c->cardId());
        return out;
    };
    // Cards 1 and 2 come from the sample. Card 3 names a set that does not exist, card 4 has a
    // picture path that climbs out of the folder, and card 5 loses only its record.
    EXPECT_EQ(ids(*(*restored)[0]), (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_FALSE((*restored)[0]->cardWithId("5")->copyright());  // damaged record data: no record
    EXPECT_TRUE(log.contains("left out"));
}

TEST(CardDatabase, OldSchemaGainsItsColumnsOncePerVersion) {
    platform::test::TempHome home;
    FixtureBundle bundle;
    bundle.writeSetList({setEntry("0", "Звери", true)});
    {
        // The inner scope closes this connection before the manager opens the same file.
        SQLiteDatabase old(home.caches() + "/cards.sqlite");
        ASSERT_TRUE(old.execute("CREATE TABLE cards (id TEXT, setId TEXT, letter TEXT, name TEXT, iphone_url TEXT, "
                                "ipad_url TEXT, image TEXT, soundEntity TEXT, hasCustomSound INTEGER, noEntity INTEGER, "
                                "cantShare INTEGER, cardNeedsDownload INTEGER)"));
        ASSERT_TRUE(old.execute("CREATE TABLE sets (id TEXT PRIMARY KEY, name TEXT, description TEXT, downloaded INTEGER, "
                                "temporarySet INTEGER, language INTEGER, shopURL TEXT)"));
        ASSERT_TRUE(old.execute("INSERT INTO sets VALUES ('0', 'Звери', NULL, 1, 0, 1, NULL)"));
        ASSERT_TRUE(old.execute("INSERT INTO cards VALUES ('1', '0', 'А', 'Аист', NULL, NULL, 'aist', NULL, 1, 0, 0, 0)"));
    }
    // The key contains the program's version, so a new version finds no mark under its own key and
    // goes through the columns again.
    std::string versionKey = "database-" + platform::Bundle::version();
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(catalogue.waitUntilFilled(10));
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(versionKey));
    auto set = catalogue.getSetWithId("0");
    ASSERT_TRUE(set);
    // The old row has no values for these columns, so the answers are the defaults: available and
    // usable in both orientations, not fullscreen, no explicit URL.
    EXPECT_TRUE(set->available() && set->supportsPortrait() && set->supportsLandscape());
    EXPECT_FALSE(set->isFullscreen());
    EXPECT_EQ(set->explicitURL(), "");
    // The bundle entry names no cards, so this one card shows that the set came from the old
    // tables and not from the bundle list.
    ASSERT_EQ(set->cards().size(), 1u);
    EXPECT_TRUE(set->cards()[0]->hasCustomAudio());
    EXPECT_FALSE(set->cards()[0]->copyright());

    // Altering again changes nothing.
    auto db = CardDatabase::openDatabase(home.caches() + "/cards.sqlite");
    // SQLite refuses to add a column that already exists, so a repeated run has to notice the
    // columns that are there. An equal list shows that nothing was doubled or reordered.
    auto before = db->connection().columns("sets");
    db->alterTable();
    EXPECT_EQ(db->connection().columns("sets"), before);
    // ADD COLUMN appends at the end of a table, hence the new column is the last one.
    EXPECT_EQ(db->connection().columns("cards").back(), "copyright");
}

TEST(CardDatabase, CatalogueSaveFailureKeepsTheStoredCatalogue) {
    platform::test::TempHome home;
    FixtureBundle bundle;
    bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист")}), setEntry("1", "English", true)});
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    {
        // The catalogue is changed under its own lock because background work may use it too. The
        // insert does not replace the existing "1", which is what makes the save below fail on the
        // key.
        std::lock_guard<std::recursive_mutex> lock(catalogue.lock());
        catalogue.insertSet(setEntry("1", "English again", false));  // a second set "1"
    }
    EXPECT_FALSE(catalogue.save());
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    ASSERT_EQ(again.allSets().size(), 2u);
    // Two sets and the first name show that the stored rows are those of the earlier save, without
    // the duplicate.
    EXPECT_EQ(again.getSetWithId("1")->name(), "English");
}
