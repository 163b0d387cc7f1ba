#pragma once
// The catalogue's store: the SQLite file "cards.sqlite" with the tables `sets` and `cards`. A save
// rewrites both tables in one transaction, so a failure leaves the previous content; a restore reads
// each table once. Used by one thread at a time (the catalogue holds its lock around every call).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/SQLiteDatabase.h"

class CardSet;

class CardDatabase {
public:
    // Opens the file, creating it, and creates both tables; nullptr (logged) when that fails.
    static std::unique_ptr<CardDatabase> createDatabaseAtPath(const std::string& path);
    // Opens an existing file, making the tables when they are missing; nullptr (logged) when it cannot be
    // opened. When that is because the file is damaged, *damage says how (see damage()).
    static std::unique_ptr<CardDatabase> openDatabase(const std::string& path, std::string* damage = nullptr);

    // Adds the columns that earlier versions lacked; a column that exists already is left as it is.
    void alterTable();
    // Replaces the content by the sets and their cards, in order. false (logged, rolled back) on any error.
    bool save(const std::vector<std::shared_ptr<CardSet>>& sets);
    // The sets with their cards, in stored order; nullopt (logged) when the tables cannot be read.
    // Rows with names that cannot be used in paths, repeated set rows and cards of no stored set are
    // left out with a log line.
    std::optional<std::vector<std::shared_ptr<CardSet>>> restore();
    // After a failure: how the file is damaged (no database, corrupt, tables whose rows cannot be read),
    // or empty when the failure is no damage (a busy or locked file, a full disk, no memory).
    std::string damage() const;

    SQLiteDatabase& connection() { return db_; }

private:
    explicit CardDatabase(const std::string& path) : db_(path) {}
    bool createTables();
    bool fail(const char* what);

    SQLiteDatabase db_;
};
