/*
 * Wraps one SQLite connection and runs all SQL through prepare(). A failed open leaves db_ null;
 * prepare() then returns null, and the calls built on it give false or an empty list.
 */
#include "core/catalogue/SQLiteDatabase.h"

#include <sqlite3.h>

#include "platform/foundation/Log.h"

SQLiteDatabase::SQLiteDatabase(const std::string& path) : path_(path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        lastCode_ = rc;
        // The message belongs to the handle, which SQLite usually supplies even when opening
        // fails, so it is read before the close.
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        platform::Log::printf("cannot open database %s: %s", path.c_str(), lastError_.c_str());
        return;
    }
    // A lock held by another connection is waited for up to five seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // From here on lastCode_ can hold extended codes; the primary one is in the low 8 bits, so 517
    // & 0xff gives 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
}

SQLiteDatabase::~SQLiteDatabase() {
    // With statements still unfinalized, this form delays the close, where sqlite3_close would
    // refuse it.
    if (db_) sqlite3_close_v2(db_);
}

void SQLiteDatabase::recordError(int code) {
    lastCode_ = code;
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

std::unique_ptr<SQLiteStatement> SQLiteDatabase::prepare(const std::string& sql) {
    if (!db_) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, nullptr);
    // Empty or comment-only SQL prepares without error but yields no statement, so it is reported
    // as misuse.
    if (rc != SQLITE_OK || !stmt) {
        recordError(rc == SQLITE_OK ? SQLITE_MISUSE : rc);
        if (stmt) sqlite3_finalize(stmt);
        return nullptr;
    }
    return std::make_unique<SQLiteStatement>(*this, stmt);
}

bool SQLiteDatabase::execute(const std::string& sql) { return execute(sql, {}); }

bool SQLiteDatabase::execute(const std::string& sql, const std::vector<SQLiteValue>& parameters) {
    auto stmt = prepare(sql);
    if (!stmt) return false;
    if (!stmt->bindAll(parameters)) return false;
    return stmt->run();
}

// IMMEDIATE takes the write lock now, so a conflict shows here and not at the first write.
bool SQLiteDatabase::beginTransaction() { return execute("BEGIN IMMEDIATE"); }
bool SQLiteDatabase::commit() { return execute("COMMIT"); }
bool SQLiteDatabase::rollback() { return execute("ROLLBACK"); }
// Asks SQLite itself, since some errors make it roll back on its own.
bool SQLiteDatabase::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// A failed query also gives false, just like a missing table.
bool SQLiteDatabase::tableExists(const std::string& table) {
    auto stmt = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!stmt) return false;
    stmt->bind(1, table);
    return stmt->step() == SQLiteStatement::StepResult::Row;
}

std::vector<std::string> SQLiteDatabase::columns(const std::string& table) {
    std::vector<std::string> out;
    // pragma_table_info takes the table name as a bound argument.
    auto stmt = prepare("SELECT name FROM pragma_table_info(?)");
    if (!stmt) return out;
    stmt->bind(1, table);
    while (stmt->step() == SQLiteStatement::StepResult::Row) out.push_back(stmt->textValue(0).value_or(""));
    return out;
}

