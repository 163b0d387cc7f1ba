/*
 * Values go in through bind, step moves along the result rows, and the column readers take values
 * from the current row. The object owns its sqlite3_stmt, but holds the database by plain
 * reference, so the database must outlive it. Failures of bind and step are recorded on the
 * database and reach the caller as false or Error. A statement that has been stepped needs reset()
 * before new values are bound, because SQLite refuses to bind while it is mid-run.
 */
#include "core/catalogue/SQLiteStatement.h"

#include <sqlite3.h>

#include "core/catalogue/SQLiteDatabase.h"

SQLiteStatement::SQLiteStatement(SQLiteDatabase& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(stmt_); }

bool SQLiteStatement::bind(int index, const SQLiteValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<SQLiteNull>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto i = std::get_if<int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else if (auto s = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The overloads below pass a
        // temporary SQLiteValue that is gone before step() runs. The explicit length keeps zero
        // bytes inside the text.
        rc = sqlite3_bind_text(stmt_, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
    } else if (auto b = std::get_if<SQLiteBlob>(&value)) {
        // An empty vector may give a null data(), which sqlite3_bind_blob would bind as NULL; the
        // zero-length zeroblob keeps an empty blob distinct from NULL.
        rc = b->empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                        : sqlite3_bind_blob(stmt_, index, b->data(), int(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        db_.recordError(rc);
        return false;
    }
    return true;
}

bool SQLiteStatement::bind(int index, int64_t value) { return bind(index, SQLiteValue(value)); }
bool SQLiteStatement::bind(int index, const std::string& value) { return bind(index, SQLiteValue(value)); }
bool SQLiteStatement::bind(int index, const SQLiteBlob& value) { return bind(index, SQLiteValue(value)); }

// Element 0 goes to parameter 1. The first failure stops the loop and leaves the earlier values
// bound; placeholders beyond the list keep what they had.
bool SQLiteStatement::bindAll(const std::vector<SQLiteValue>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (!bind(int(i) + 1, values[i])) return false;
    return true;
}

SQLiteStatement::StepResult SQLiteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    // Every code other than a row or the end counts as an error, a busy database included.
    db_.recordError(rc);
    return StepResult::Error;
}

bool SQLiteStatement::run() {
    for (;;) {
        switch (step()) {
            // Continues the outer loop, so result rows are stepped over and dropped.
            case StepResult::Row: continue;
            case StepResult::Done: return true;
            case StepResult::Error: return false;
        }
    }
}

void SQLiteStatement::reset() {
    // sqlite3_reset leaves bindings in place, hence the second call.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SQLiteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string SQLiteStatement::columnName(int index) const {
    const char* n = sqlite3_column_name(stmt_, index);
    return n ? n : "";
}

// Exact, case-sensitive match; with duplicate names the first column wins.
int SQLiteStatement::columnIndex(const std::string& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i) == name) return i;
    return -1;
}

bool SQLiteStatement::isNull(int index) const {
    // A negative index counts as NULL, so the -1 of columnIndex can go straight into the readers.
    return index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

int64_t SQLiteStatement::intValue(int index) const { return index < 0 ? 0 : sqlite3_column_int64(stmt_, index); }
double SQLiteStatement::doubleValue(int index) const { return index < 0 ? 0 : sqlite3_column_double(stmt_, index); }

std::optional<std::string> SQLiteStatement::textValue(int index) const {
    if (isNull(index)) return std::nullopt;
    const unsigned char* t = sqlite3_column_text(stmt_, index);
    // Asked after sqlite3_column_text, which may convert the value, so that the count fits the
    // converted text.
    int n = sqlite3_column_bytes(stmt_, index);
    return std::string(reinterpret_cast<const char*>(t ? t : reinterpret_cast<const unsigned char*>("")), size_t(n));
}

SQLiteBlob SQLiteStatement::blobValue(int index) const {
    if (isNull(index)) return {};
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, index));
    int n = sqlite3_column_bytes(stmt_, index);
    // SQLite gives a null pointer for a zero-length blob, so NULL and an empty blob both come back
    // empty.
    return p ? SQLiteBlob(p, p + n) : SQLiteBlob();
}
