// Records read straight from an SQLite file's pages: on a sound file exactly
// the rows SQLite reads, and on a file cut short never a row it did not hold.
#include "platform/page_records.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (unsigned char byte : bytes)
        hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
    return hex;
}

// One value as text, the same whichever way it was read.
std::string Shown(PageRecordValue::Kind kind, std::int64_t integer, double real, const std::string& bytes)
{
    switch (kind) {
    case PageRecordValue::Kind::Null:
        return "null";
    case PageRecordValue::Kind::Integer:
        return "int " + std::to_string(integer);
    case PageRecordValue::Kind::Real:
        return "real " + std::to_string(real);
    case PageRecordValue::Kind::Text:
        return "text " + bytes;
    case PageRecordValue::Kind::Blob:
        return "blob " + Hex(bytes);
    }
    return {};
}

std::vector<std::string> PageRows(const std::string& file)
{
    std::vector<std::string> rows;
    ForEachPageRecord(file, [&](const PageRecord& record) {
        std::string row;
        for (const PageRecordValue& value : record)
            row += Shown(value.kind, value.integer, value.real, value.bytes) + "|";
        rows.push_back(row);
    });
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of table t as SQLite reads them.
std::vector<std::string> SqliteRows(sqlite3* db)
{
    std::vector<std::string> rows;
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM t", -1, &select, nullptr), SQLITE_OK);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(select); ++column) {
            const int type = sqlite3_column_type(select, column);
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, column));
            const std::string text(
                bytes != nullptr ? bytes : "", bytes != nullptr ? sqlite3_column_bytes(select, column) : 0);
            const auto kind = type == SQLITE_INTEGER ? PageRecordValue::Kind::Integer
                : type == SQLITE_FLOAT               ? PageRecordValue::Kind::Real
                : type == SQLITE_TEXT                ? PageRecordValue::Kind::Text
                : type == SQLITE_BLOB                ? PageRecordValue::Kind::Blob
                                                     : PageRecordValue::Kind::Null;
            row += Shown(kind, sqlite3_column_int64(select, column), sqlite3_column_double(select, column),
                       text)
                + "|";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(select);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Execute(sqlite3* db, const std::string& sql)
{
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << sqlite3_errmsg(db);
}

// A file of table t (WITHOUT ROWID, so its pages are index pages) with rows of
// every kind of value: integers of each stored width, reals, nulls, texts and
// blobs of many lengths, some long enough to run over several overflow pages;
// written in a scattered order, so that the leaves lie out of key order.
sqlite3* MakeFile(const std::string& path, int pageSize, int rows)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Execute(db, "PRAGMA page_size=" + std::to_string(pageSize));
    Execute(db, "CREATE TABLE t(a INTEGER PRIMARY KEY, b, c, d, e) WITHOUT ROWID");
    Execute(db, "BEGIN");
    const std::int64_t integers[]
        = { 0, 1, -1, 127, -128, 32767, 8388607, -2147483648LL, 140737488355327LL, INT64_MIN, INT64_MAX };
    for (int i = 0; i < rows; ++i) {
        const int key = i * 7919 % rows;
        const int length = key % 97 == 0 ? 20000 + key : key % 13 == 0 ? 1500 + key : key * 37 % 300;
        Execute(db,
            "INSERT INTO t VALUES (" + std::to_string(key) + ", "
                + std::to_string(integers[key % std::size(integers)]) + ", "
                + (key % 3 == 0 ? "NULL" : std::to_string(key) + ".25") + ", substr(printf('%0"
                + std::to_string(length + 8) + "d', " + std::to_string(key) + "), 1, "
                + std::to_string(length) + "), "
                + (key % 5 == 0 ? "zeroblob(0)" : "randomblob(" + std::to_string(key % 90) + ")") + ")");
    }
    Execute(db, "COMMIT");
    return db;
}

TEST(PageRecords, ASoundFileReadsAsSqliteReadsIt)
{
    testsupport::TempDir folder;
    for (int pageSize : { 512, 4096, 65536 }) {
        SCOPED_TRACE(pageSize);
        const std::string name = "sound-" + std::to_string(pageSize) + ".sqlite";
        const std::string path = folder.File(name);
        sqlite3* db = MakeFile(path, pageSize, 400);
        const std::vector<std::string> rows = SqliteRows(db);
        ASSERT_EQ(rows.size(), 400u);
        EXPECT_EQ(PageRows(folder.Read(name)), rows);
        sqlite3_close(db);
    }
}

// Pages freed by deletes keep their old rows where SQLite does not clear them;
// they are not the table's any more.
TEST(PageRecords, PagesOnTheFreeListAreNotRead)
{
    testsupport::TempDir folder;
    const std::string path = folder.File("freed.sqlite");
    sqlite3* db = MakeFile(path, 512, 400);
    Execute(db, "PRAGMA secure_delete=OFF");
    Execute(db, "DELETE FROM t WHERE a BETWEEN 50 AND 350");
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA freelist_count", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int(count, 0), 10);
    sqlite3_finalize(count);
    EXPECT_EQ(PageRows(folder.Read("freed.sqlite")), SqliteRows(db));
    sqlite3_close(db);
}

// Wherever a file is cut, what is read of it are rows it held, whole: none is
// made up of the bytes that are left, and more of the file never gives less.
TEST(PageRecords, AFileCutShortGivesOnlyRowsItHeld)
{
    testsupport::TempDir folder;
    const std::string path = folder.File("cut.sqlite");
    sqlite3* db = MakeFile(path, 512, 120);
    const std::vector<std::string> rows = SqliteRows(db);
    sqlite3_close(db);
    const std::string file = folder.Read("cut.sqlite");
    std::size_t lastRead = 0;
    for (std::size_t cut = 0; cut <= file.size(); cut += 37) {
        const std::vector<std::string> read = PageRows(file.substr(0, cut));
        EXPECT_TRUE(std::includes(rows.begin(), rows.end(), read.begin(), read.end())) << cut;
        EXPECT_GE(read.size(), lastRead) << cut;
        lastRead = read.size();
    }
    EXPECT_EQ(PageRows(file), rows);
}

} // namespace
