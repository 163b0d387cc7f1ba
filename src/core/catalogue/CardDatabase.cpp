/*
 * Stores the whole catalogue of sets and cards in two SQLite tables and builds it again from them.
 * A save empties both tables and writes everything anew in one transaction; a restore reads the
 * sets first, then the cards, and joins them by set identifier. The two column lists tie the
 * directions together, since both the INSERT and the SELECT are made from them and values are
 * bound and read by position. Failures are logged and passed back as false, null or nullopt, while
 * single bad rows are only left out of a restore.
 */
#include "core/catalogue/CardDatabase.h"

#include <sqlite3.h>

#include <map>
#include <set>

#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CatalogueName.h"
#include "platform/foundation/Log.h"

using platform::Log;

namespace {

// The order here is the contract: bindAll() in save() and the column numbers in restore() follow
// it. For example, setIdKey is column 0 and setExplicitURL is column 11. A new column belongs at
// the end, with both places changed to match.
const std::string kSetColumns[] = {setIdKey,          setNameKey,         setDescriptionKey,    setIsDownloadedKey,
                                   setIsTemporaryKey, setLanguage,        setShopIconURLKey,    setIsAvailable,
                                   setSupportsPortrait, setSupportsLandscape, setIsFullscreen, setExplicitURL};
// The same rule holds for cards, from cardIdKey at column 0 to cardCopyrightKey at column 12.
const std::string kCardColumns[] = {cardIdKey,         cardSetIdKey,          cardLetterKey,     cardNameKey,
                                    cardIPhoneURLKey,  cardIPadURLKey,        cardImageKey,      cardAudioFileKeyEntity,
                                    cardHasCustomAudioKey, cardNoEntityKey,   cardCannotShareKey, cardNeedsDownloadKey,
                                    cardCopyrightKey};

template <size_t N>
std::string joined(const std::string (&columns)[N], const char* separator = ", ") {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? separator : "") + columns[i];
    return out;
}

// Makes one "?" per column, so three columns a, b, c give "(a, b, c) VALUES (?, ?, ?)". Values are
// bound and never pasted into the SQL, so quotes in a name do no harm.
template <size_t N>
std::string insertStatement(const char* table, const std::string (&columns)[N]) {
    std::string marks;
    for (size_t i = 0; i < N; ++i) marks += i ? ", ?" : "?";
    return std::string("INSERT INTO ") + table + " (" + joined(columns) + ") VALUES (" + marks + ")";
}

// Rows come back by rowid, which is the order save() inserted them in, so sets and cards keep
// their order across a restart.
template <size_t N>
std::string selectStatement(const char* table, const std::string (&columns)[N]) {
    return "SELECT " + joined(columns) + " FROM " + std::string(table) + " ORDER BY rowid";
}

// An empty text is stored as NULL, and textAt() turns NULL back into an empty text, so the round
// trip loses nothing.
SQLiteValue text(const std::string& s) { return s.empty() ? SQLiteValue(SQLiteNull{}) : SQLiteValue(s); }
SQLiteValue flag(bool b) { return int64_t(b ? 1 : 0); }

std::string textAt(const SQLiteStatement& row, int column) { return row.textValue(column).value_or(""); }

}  // namespace

// Returns nullptr unless the file is open and both tables are there, so a caller never holds a
// half-made database.
std::unique_ptr<CardDatabase> CardDatabase::createDatabaseAtPath(const std::string& path) {
    std::unique_ptr<CardDatabase> db(new CardDatabase(path));
    if (!db->db_.isOpen() || !db->createTables()) return nullptr;
    return db;
}

// An existing table is left as it is, even when it lacks newer columns; adding those is the work
// of alterTable(). Cards have no primary key, so the same card identifier may occur in several
// sets.
bool CardDatabase::createTables() {
    const std::string tables[] = {
        std::string("CREATE TABLE IF NOT EXISTS cards (") + cardIdKey + " TEXT, " + cardSetIdKey + " TEXT, " +
            cardLetterKey + " TEXT, " + cardNameKey + " TEXT, " + cardIPhoneURLKey + " TEXT, " + cardIPadURLKey +
            " TEXT, " + cardImageKey + " TEXT, " + cardAudioFileKeyEntity + " TEXT, " + cardHasCustomAudioKey +
            " INTEGER, " + cardNoEntityKey + " INTEGER, " + cardCannotShareKey + " INTEGER, " + cardNeedsDownloadKey +
            " INTEGER, " + cardCopyrightKey + " BLOB)",
        std::string("CREATE TABLE IF NOT EXISTS sets (") + setIdKey + " TEXT PRIMARY KEY, " + setNameKey + " TEXT, " +
            setDescriptionKey + " TEXT, " + setIsDownloadedKey + " INTEGER, " + setIsTemporaryKey + " INTEGER, " +
            setLanguage + " INTEGER, " + setShopIconURLKey + " TEXT, " + setIsAvailable + " INTEGER, " +
            setSupportsPortrait + " INTEGER, " + setSupportsLandscape + " INTEGER, " + setIsFullscreen +
            " INTEGER, " + setExplicitURL + " TEXT)",
    };
    for (const auto& sql : tables)
        if (!db_.execute(sql)) return fail("creating the tables");
    return true;
}

std::unique_ptr<CardDatabase> CardDatabase::openDatabase(const std::string& path, std::string* damage) {
    std::unique_ptr<CardDatabase> db(new CardDatabase(path));
    if (db->db_.isOpen()) {
        // Only the tables' presence is checked, not their columns. A file from before the newer
        // columns needs alterTable() before restore(), whose SELECT names each column.
        if (db->db_.tableExists("sets") && db->db_.tableExists("cards")) return db;
        // A file left by a run that ended while creating it has no tables: make them, or no save could ever land.
        if (db->createTables()) return db;
    }
    // The text is written only on failure, and the caller may pass null. An empty text means that
    // the failure does not point to a damaged file.
    if (damage) *damage = db->damage();
    return nullptr;
}

std::string CardDatabase::damage() const {
    // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, which is
    // SQLITE_CORRUPT. Other failures, such as a locked file, give an empty text.
    switch (db_.lastErrorCode() & 0xff) {  // the primary result code
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a table without the columns that the rows are read from
            return db_.lastError();
        default:
            return "";
    }
}

// Returns false so that callers can log and leave in one statement. It reads the connection's last
// error, so it must run before any further database call.
bool CardDatabase::fail(const char* what) {
    Log::printf("Aborting due to a database error %d: %s (%s)", db_.lastErrorCode(), db_.lastError().c_str(), what);
    return false;
}

// Each change runs on its own, so a column that is already there does not stop the others from
// being added. The defaults matter for rows stored earlier: without DEFAULT 1 their availability
// and orientation flags would be NULL instead of set.
void CardDatabase::alterTable() {
    const std::string changes[] = {
        std::string("ALTER TABLE sets ADD COLUMN ") + setIsAvailable + " INTEGER DEFAULT 1",
        std::string("ALTER TABLE sets ADD COLUMN ") + setSupportsPortrait + " INTEGER DEFAULT 1",
        std::string("ALTER TABLE sets ADD COLUMN ") + setSupportsLandscape + " INTEGER DEFAULT 1",
        std::string("ALTER TABLE sets ADD COLUMN ") + setIsFullscreen + " INTEGER DEFAULT 0",
        std::string("ALTER TABLE sets ADD COLUMN ") + setExplicitURL + " TEXT",
        std::string("ALTER TABLE cards ADD COLUMN ") + cardCopyrightKey + " BLOB",
    };
    for (const auto& sql : changes) db_.execute(sql);  // a column that exists already fails, as it may
}

bool CardDatabase::save(const std::vector<std::shared_ptr<CardSet>>& sets) {
    // Opened before the deletes, so that emptying and refilling take effect together at the
    // commit; each early return below leaves without committing.
    SQLiteTransaction transaction(db_);
    if (!transaction.active()) return fail("beginning the save");
    if (!db_.execute("DELETE FROM sets")) return fail("emptying sets");
    if (!db_.execute("DELETE FROM cards")) return fail("emptying cards");
    // Prepared once and reused for each row; only the bound values change.
    auto insertSet = db_.prepare(insertStatement("sets", kSetColumns));
    auto insertCard = db_.prepare(insertStatement("cards", kCardColumns));
    if (!insertSet || !insertCard) return fail("preparing the save");
    for (const auto& set : sets) {
        // The identifier is bound without text(), unlike the other texts, because it is the
        // primary key. Two sets with the same identifier break that key and make the whole save
        // fail.
        bool bound = insertSet->bindAll({set->setId(), text(set->name()), text(set->desc()), flag(set->isDownloaded()),
                            flag(set->temp()), int64_t(set->language()), text(set->shopIconURL()),
                            flag(set->available()), flag(set->supportsPortrait()), flag(set->supportsLandscape()),
                            flag(set->isFullscreen()), text(set->explicitURL())});
        if (!bound || !insertSet->run()) return fail("writing a set");
        // SQLite takes new bindings only after the statement has been reset.
        insertSet->reset();
        for (const auto& card : set->cards()) {
            auto owner = card->set();
            auto copyright = card->copyright();
            // The card's own set decides the stored identifier, and the set being written is used
            // only when the card has none. A card listed under one set but owned by another
            // therefore returns to its owner on restore.
            bound = insertCard->bindAll({card->cardId(), owner ? owner->setId() : set->setId(), text(card->cardLetter()),
                                 text(card->cardName()), text(card->cardIPhoneURL()), text(card->cardIPadURL()),
                                 text(card->cardImageFile()), text(card->basePathAudioFileNameEntity()),
                                 flag(card->hasCustomAudio()), flag(card->noEntity()), flag(card->cantShare()),
                                 flag(card->needsDownload()),
                                 copyright ? SQLiteValue(copyright->archievedData()) : SQLiteValue(SQLiteNull{})});
            if (!bound || !insertCard->run()) return fail("writing a card");
            insertCard->reset();
        }
    }
    if (!transaction.commit()) return fail("committing the save");
    return true;
}

// Gives nullopt when a table cannot be read to its end, so a partial catalogue is never mistaken
// for a full one. An empty list means that no set was stored or none was usable.
std::optional<std::vector<std::shared_ptr<CardSet>>> CardDatabase::restore() {
    std::vector<std::shared_ptr<CardSet>> sets;
    sets.reserve(30);
    std::map<std::string, std::shared_ptr<CardSet>> byId;

    auto setRows = db_.prepare(selectStatement("sets", kSetColumns));
    if (!setRows) {
        fail("reading sets");
        return std::nullopt;
    }
    SQLiteStatement::StepResult step;
    while ((step = setRows->step()) == SQLiteStatement::StepResult::Row) {
        std::string id = textAt(*setRows, 0);
        // The first row with an identifier wins. Later ones are dropped, because the cards find
        // their set through this identifier alone.
        if (!CatalogueName::isValidIdentifier(id) || byId.count(id)) {
            Log::printf("stored set \"%s\" left out: %s", id.c_str(),
                        byId.count(id) ? "stored twice" : "not a plain identifier");
            continue;
        }
        auto set = std::make_shared<CardSet>();
        set->setSetId(id);
        set->setName(textAt(*setRows, 1));
        set->setDesc(textAt(*setRows, 2));
        set->setIsDownloaded(setRows->intValue(3) != 0);
        set->setTemp(setRows->intValue(4) != 0);
        set->setLanguage(int(setRows->intValue(5)));
        set->setShopIconURL(textAt(*setRows, 6));
        set->setAvailable(setRows->intValue(7) != 0);
        set->setSupportsPortrait(setRows->intValue(8) != 0);
        set->setSupportsLandscape(setRows->intValue(9) != 0);
        set->setIsFullscreen(setRows->intValue(10) != 0);
        set->setExplicitURL(textAt(*setRows, 11));
        byId[id] = set;
        sets.push_back(set);
    }
    // The loop ends both at the last row and on an error, so the last step has to be looked at to
    // tell them apart.
    if (step == SQLiteStatement::StepResult::Error) {
        fail("reading sets");
        return std::nullopt;
    }

    auto cardRows = db_.prepare(selectStatement("cards", kCardColumns));
    if (!cardRows) {
        fail("reading cards");
        return std::nullopt;
    }
    // Cards are gathered per set first, so each set receives its cards in one call and in stored
    // order.
    std::map<std::string, std::vector<std::shared_ptr<Card>>> cardsBySet;
    while ((step = cardRows->step()) == SQLiteStatement::StepResult::Row) {
        auto card = std::make_shared<Card>();
        card->setCardId(textAt(*cardRows, 0));
        std::string setId = textAt(*cardRows, 1);
        card->setCardLetter(textAt(*cardRows, 2));
        card->setCardName(textAt(*cardRows, 3));
        card->setCardIPhoneURL(textAt(*cardRows, 4));
        card->setCardIPadURL(textAt(*cardRows, 5));
        card->setCardImageFile(textAt(*cardRows, 6));
        card->setAudioFileNameEntity(textAt(*cardRows, 7));
        card->setHasCustomAudio(cardRows->intValue(8) != 0);
        card->setNoEntity(cardRows->intValue(9) != 0);
        card->setCantShare(cardRows->intValue(10) != 0);
        card->setNeedsDownload(cardRows->intValue(11) != 0);
        card->setCopyright(CopyrightInfo::initWithData(cardRows->blobValue(12)));
        // A non-empty answer names the problem; that card is skipped and the rest of the catalogue
        // still loads.
        std::string problem = card->invalidNames();
        if (!problem.empty()) {
            Log::printf("stored card of set \"%s\" left out: %s", setId.c_str(), problem.c_str());
            continue;
        }
        cardsBySet[setId].push_back(std::move(card));
    }
    if (step == SQLiteStatement::StepResult::Error) {
        fail("reading cards");
        return std::nullopt;
    }
    // Cards whose set is missing, or was left out above, are dropped here with one log line per
    // set identifier.
    for (auto& [setId, cards] : cardsBySet) {
        auto it = byId.find(setId);
        if (it == byId.end()) {
            Log::printf("%zu stored cards of no stored set \"%s\" left out", cards.size(), setId.c_str());
            continue;
        }
        // The link to the set is not a stored column of its own; it is made here from the set
        // identifier before the cards are handed over.
        for (const auto& card : cards) card->setSet(it->second);
        it->second->addOrUpdateCards(cards);
    }
    return sets;
}
