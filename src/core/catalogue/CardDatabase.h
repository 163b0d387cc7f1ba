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
    // Opens an existing file, making the tables when they are missing; nullptr (logged) when it cannot be opened.
    static std::unique_ptr<CardDatabase> openDatabase(const std::string& path);

    // Adds the columns that earlier versions lacked; a column that exists already is left as it is.
    void alterTable();
    // Replaces the content by the sets and their cards, in order. false (logged, rolled back) on any error.
    bool save(const std::vector<std::shared_ptr<CardSet>>& sets);
    // The sets with their cards, in stored order; nullopt (logged) when the tables cannot be read.
    // Rows with names that cannot be used in paths, repeated set rows and cards of no stored set are
    // left out with a log line.
    std::optional<std::vector<std::shared_ptr<CardSet>>> restore();

    SQLiteDatabase& connection() { return db_; }

private:
    explicit CardDatabase(const std::string& path) : db_(path) {}
    bool fail(const char* what);

    SQLiteDatabase db_;
};
