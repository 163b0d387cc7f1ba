#pragma once
// A small SQLite wrapper: prepared statements with bound parameters only, transactions and error codes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/SQLiteStatement.h"

struct sqlite3;

class SQLiteDatabase {
public:
    // Opens or creates the file. Check isOpen() / lastError().
    explicit SQLiteDatabase(const std::string& path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // A statement with `?` placeholders; bind the values, never splice them into the text.
    std::unique_ptr<SQLiteStatement> prepare(const std::string& sql);
    // Runs a statement without parameters or results (schema changes, pragmas). false on error.
    bool execute(const std::string& sql);
    // Runs a statement with bound parameters and no result rows.
    bool execute(const std::string& sql, const std::vector<SQLiteValue>& parameters);

    bool beginTransaction();  // BEGIN IMMEDIATE
    bool commit();
    bool rollback();
    bool inTransaction() const;

    bool tableExists(const std::string& table);
    std::vector<std::string> columns(const std::string& table);

    int lastErrorCode() const { return lastCode_; }
    const std::string& lastError() const { return lastError_; }

    sqlite3* handle() const { return db_; }

private:
    friend class SQLiteStatement;
    void recordError(int code);
    sqlite3* db_ = nullptr;
    std::string path_;
    int lastCode_ = 0;
    std::string lastError_;
};

// Rolls back unless commit() succeeded.
class SQLiteTransaction {
public:
    explicit SQLiteTransaction(SQLiteDatabase& db) : db_(db), active_(db.beginTransaction()) {}
    ~SQLiteTransaction() {
        if (active_) db_.rollback();
    }
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;
    bool active() const { return active_; }
    bool commit() {
        if (!active_) return false;
        active_ = false;
        if (db_.commit()) return true;
        // A commit that failed (a busy file, a full disk) may leave the transaction open, which would
        // shut every later transaction of the connection out.
        if (db_.inTransaction()) db_.rollback();
        return false;
    }

private:
    SQLiteDatabase& db_;
    bool active_;
};
