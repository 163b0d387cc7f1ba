#pragma once
// One prepared statement. Parameters are bound by position (1-based); columns are read by index or name.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3_stmt;
class SQLiteDatabase;

struct SQLiteNull {};
using SQLiteBlob = std::vector<uint8_t>;
using SQLiteValue = std::variant<SQLiteNull, int64_t, double, std::string, SQLiteBlob>;

class SQLiteStatement {
public:
    SQLiteStatement(SQLiteDatabase& db, sqlite3_stmt* stmt);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    bool bind(int index, const SQLiteValue& value);
    bool bind(int index, int64_t value);
    bool bind(int index, const std::string& value);
    bool bind(int index, const SQLiteBlob& value);
    bool bindAll(const std::vector<SQLiteValue>& values);

    enum class StepResult { Row, Done, Error };
    StepResult step();
    // Steps to the end; true when it finished without error.
    bool run();
    // Clears the bindings and rewinds, ready to run again.
    void reset();

    int columnCount() const;
    std::string columnName(int index) const;
    int columnIndex(const std::string& name) const;  // -1 when absent
    bool isNull(int index) const;
    int64_t intValue(int index) const;
    double doubleValue(int index) const;
    std::optional<std::string> textValue(int index) const;  // nullopt for NULL
    SQLiteBlob blobValue(int index) const;

private:
    SQLiteDatabase& db_;
    sqlite3_stmt* stmt_;
};
