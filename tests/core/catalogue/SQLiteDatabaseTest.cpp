/*
 * Runs the SQLite wrapper against a real file in a temporary folder, a fresh one for each test.
 * Values go in through execute with a bound parameter list and come back through a prepared
 * statement stepped until it reports Done. The cases cover typed round trips, NULLs, rollback of a
 * transaction that leaves its scope uncommitted, and the errors given for bad SQL or a path that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include "core/catalogue/SQLiteDatabase.h"
#include "platform/testing/TestSupport.h"

TEST(SQLiteDatabase, BoundParametersRoundTripEveryType) {
    platform::test::TempDir dir;
    SQLiteDatabase db(dir.file("t.sqlite"));
    ASSERT_TRUE(db.isOpen());
    ASSERT_TRUE(db.execute("CREATE TABLE t (a TEXT, b INTEGER, c BLOB, d REAL)"));
    // A value that would break spliced SQL is stored as it is.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(db.execute("INSERT INTO t VALUES (?, ?, ?, ?)",
                           {hostile, int64_t(7), SQLiteBlob{0, 1, 2}, 2.5}));
    ASSERT_TRUE(db.execute("INSERT INTO t VALUES (?, ?, ?, ?)", {SQLiteNull{}, SQLiteNull{}, SQLiteNull{}, SQLiteNull{}}));
    auto q = db.prepare("SELECT a, b, c, d FROM t ORDER BY rowid");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->step(), SQLiteStatement::StepResult::Row);
    EXPECT_EQ(q->textValue(0), hostile);
    EXPECT_EQ(q->intValue(q->columnIndex("b")), 7);
    EXPECT_EQ(q->blobValue(2), (SQLiteBlob{0, 1, 2}));
    EXPECT_DOUBLE_EQ(q->doubleValue(3), 2.5);
    ASSERT_EQ(q->step(), SQLiteStatement::StepResult::Row);
    // NULL text gives a result that tests false, so it stays distinct from stored text.
    EXPECT_FALSE(q->textValue(0));
    EXPECT_TRUE(q->isNull(1));
    EXPECT_EQ(q->step(), SQLiteStatement::StepResult::Done);
    EXPECT_TRUE(db.tableExists("t"));
    EXPECT_EQ(db.columns("t"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(SQLiteDatabase, TransactionRollsBackUnlessCommitted) {
    platform::test::TempDir dir;
    SQLiteDatabase db(dir.file("t.sqlite"));
    ASSERT_TRUE(db.execute("CREATE TABLE t (a INTEGER)"));
    {
        SQLiteTransaction tx(db);
        ASSERT_TRUE(tx.active());
        db.execute("INSERT INTO t VALUES (?)", {int64_t(1)});
        EXPECT_FALSE(db.execute("INSERT INTO missing VALUES (1)"));
        EXPECT_NE(db.lastErrorCode(), 0);
        EXPECT_FALSE(db.lastError().empty());
    }
    // tx left its scope without commit, so its destructor has to end the transaction and undo the
    // insert of 1.
    EXPECT_FALSE(db.inTransaction());
    {
        SQLiteTransaction tx(db);
        db.execute("INSERT INTO t VALUES (?)", {int64_t(2)});
        EXPECT_TRUE(tx.commit());
    }
    auto q = db.prepare("SELECT a FROM t");
    ASSERT_EQ(q->step(), SQLiteStatement::StepResult::Row);
    EXPECT_EQ(q->intValue(0), 2);
    EXPECT_EQ(q->step(), SQLiteStatement::StepResult::Done);
}

TEST(SQLiteDatabase, BadSqlAndUnopenableFileReportErrors) {
    platform::test::TempDir dir;
    SQLiteDatabase db(dir.file("t.sqlite"));
    EXPECT_FALSE(db.prepare("SELEKT nothing"));
    EXPECT_FALSE(db.lastError().empty());
    // The parent folders do not exist, so the open fails; prepare must then return nothing instead
    // of using the unopened database.
    SQLiteDatabase bad(dir.file("no/such/folder/t.sqlite"));
    EXPECT_FALSE(bad.isOpen());
    EXPECT_FALSE(bad.prepare("SELECT 1"));
}
