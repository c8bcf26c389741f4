/*
 * Drives PrefStore through its public calls and checks the result from three sides: its own
 * getters, the rows or bytes on disk, and the captured log lines. Values are written with the
 * setters, committed by Flush or by destroying the store, and then read back through a second
 * store or a separate SQLite connection. The first tests run in memory; the later ones share a
 * fixture that gives every test its own temporary folder. Two fixtures build on that one, to feed
 * the store damaged files and to open it on a disk that refuses writes.
 */
#include "platform/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "failing_disk.hpp"
#include "platform/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Tests declare the log before the store that is handed it, so the store is destroyed first and
// can still log while closing.
std::unique_ptr<Log> QuietLog() {
    auto log = std::make_unique<Log>();
    log->SetStderr(false);
    return log;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing values (the same in memory and on file: values live in memory)

TEST(PrefStore, AbsentKeysReadAsTheCallersDefault) {
    auto log = QuietLog();
    auto prefs = PrefStore::InMemory(*log);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 0);
    EXPECT_EQ(prefs->GetInt("SoundOnPref", 1), 1);
    EXPECT_EQ(prefs->GetFloat("Volume"), 0.0f);
    EXPECT_EQ(prefs->GetFloat("MusicOnPref", 1.0f), 1.0f);
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    // An empty path marks a store that has no file behind it; the tests of failed opening rely on
    // the same sign.
    EXPECT_EQ(prefs->File(), fs::path());
}

TEST(PrefStore, ValuesKeepTheTypeTheyWereLastWrittenWith) {
    auto log = QuietLog();
    auto prefs = PrefStore::InMemory(*log);
    prefs->SetInt("TotalCoins", 250);
    prefs->SetFloat("MusicOnPref", 0.25f);

    // The default of 7 differs from both stored values, so a read that wrongly fell back to it
    // would show.
    EXPECT_EQ(prefs->GetInt("TotalCoins", 7), 250);
    EXPECT_EQ(prefs->GetFloat("MusicOnPref", 7.0f), 0.25f);
    // The other type reads as absent, but the key is there.
    EXPECT_EQ(prefs->GetFloat("TotalCoins", 7.0f), 7.0f);
    EXPECT_EQ(prefs->GetInt("MusicOnPref", 7), 7);
    EXPECT_TRUE(prefs->HasKey("TotalCoins"));
    EXPECT_TRUE(prefs->HasKey("MusicOnPref"));

    // A later write of the other type replaces the value and its type.
    prefs->SetFloat("TotalCoins", 2.5f);
    // Only one value exists per key: once the float is written, the old integer 250 must not come
    // back for an integer read.
    EXPECT_EQ(prefs->GetInt("TotalCoins", -1), -1);
    EXPECT_EQ(prefs->GetFloat("TotalCoins"), 2.5f);
    prefs->SetInt("TotalCoins", 3);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 3);
    EXPECT_EQ(prefs->GetFloat("TotalCoins", -1.0f), -1.0f);
}

TEST(PrefStore, DeleteKeyAndDeleteAllForgetValues) {
    auto log = QuietLog();
    auto prefs = PrefStore::InMemory(*log);
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    prefs->SetFloat("c", 3.0f);

    prefs->DeleteKey("a");
    // Deleting a key that does not exist must do nothing and leave the other keys alone.
    prefs->DeleteKey("never written");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetInt("a", 9), 9);
    EXPECT_EQ(prefs->GetInt("b"), 2);

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_FALSE(prefs->HasKey("c"));
    // A clear must not linger: writes that follow it count as usual.
    prefs->SetInt("b", 5);
    EXPECT_EQ(prefs->GetInt("b"), 5);
}

// ---------------------------------------------------------------------------------------------
// A store on file

// All rows of a store file as "key" -> "kind:value", read through a connection of its own.
std::map<std::string, std::string> RowsOnDisk(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // quote() renders the value as an SQL literal, so the integer 200 gives "0:200" and the float
    // 0.75 gives "1:0.75". The kind in front tells an integer from a float.
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM prefs", -1, &s, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The length comes from SQLite rather than from a terminating zero, so a key is taken
        // whole whatever bytes it holds.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        rows[key] = std::to_string(sqlite3_column_int(s, 1)) + ":" +
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// A file that is missing or cannot be read comes back as an empty string, not as a test failure.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the caller goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string JournalMode(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string mode;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            // Any other result would make sqlite3_exec abort the query.
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    return mode;
}

// Creates the file if there is none, which the makers of damaged files below depend on. A failed
// ASSERT returns from this function only, so callers have to check for failure themselves.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PrefStoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal. The unique name keeps tests running side by side out of each
        // other's files.
        char pattern[] = "/tmp/hw-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        log_.SetStderr(false);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup cannot turn into a
        // test error.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Names in the store's folder that start with `prefix`, sorted.
    std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes this a prefix test.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory order is unspecified. Sorted, a name comes before longer names that begin with
        // it, so the first entry is the plain one even if suffixed files lie beside it.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
};

TEST_F(PrefStoreFile, ValuesSurviveClosingAndReopening) {
    file_ = dir_ / "data" / "hearthwick" / "prefs.db";  // folders that do not exist yet
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negzero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"big", FLT_MAX},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()}};
    {
        auto prefs = PrefStore::OpenFile(file_, log_);
        // Shows that the missing folders were made and that the store did not fall back to memory,
        // where File() would be empty.
        ASSERT_EQ(prefs->File(), file_);
        prefs->SetInt("old", 1);
        prefs->SetInt("kept", 2);
        // Puts both keys on disk, so the clear that follows has real rows to remove.
        prefs->Flush();

        prefs->DeleteAll();  // then writes in the same frame: they must outlive the clear
        prefs->SetInt("kept", 3);
        prefs->SetInt("gone", 4);
        prefs->Flush();

        prefs->DeleteKey("gone");
        // The key has now been the integer 2, cleared, the integer 3 and the float 0.5; only the
        // last value and type may survive the reopening.
        prefs->SetFloat("kept", 0.5f);
        for (const auto& [key, value] : ints)
            prefs->SetInt(key, value);
        for (const auto& [key, value] : floats)
            prefs->SetFloat(key, value);
        // No Flush: closing the store saves the last frame.
    }
    ASSERT_TRUE(fs::exists(file_));

    // Capturing starts after the first store has closed, so only errors of the reopening are
    // counted.
    LogCapture capture(log_);
    auto prefs = PrefStore::OpenFile(file_, log_);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_FALSE(prefs->HasKey("old"));
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(prefs->GetFloat("kept"), 0.5f);
    EXPECT_EQ(prefs->GetInt("kept", -7), -7);
    for (const auto& [key, value] : ints)
        EXPECT_EQ(prefs->GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : floats) {
        const float read = prefs->GetFloat(key, 12345.0f);
        // NaN equals nothing, itself included, so it gets its own check. SQLite turns a NaN bound
        // as a floating-point value into NULL, which makes this case worth keeping.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(read)) << key;
        } else {
            // Compares bits because -0.0f == 0.0f would hold even if the sign had been lost on the
            // way through the file.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value))
                << key << " read back as " << read;
        }
        EXPECT_EQ(prefs->GetInt(key, -7), -7) << key;
    }
}

TEST_F(PrefStoreFile, WritesOfAFrameAreCommittedTogetherAtFlush) {
    auto prefs = PrefStore::OpenFile(file_, log_);
    EXPECT_EQ(JournalMode(file_), "wal");
    prefs->SetInt("TotalCoins", 200);
    prefs->SetInt("SelectedLevels", 3);
    prefs->SetFloat("MusicOnPref", 0.75f);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 200);  // reads see the frame's writes at once
    // The table already exists but has no rows: the three writes are held in memory until Flush.
    EXPECT_TRUE(RowsOnDisk(file_).empty());

    prefs->Flush();
    const std::map<std::string, std::string> expected = {
        {"TotalCoins", "0:200"}, {"SelectedLevels", "0:3"}, {"MusicOnPref", "1:0.75"}};
    EXPECT_EQ(RowsOnDisk(file_), expected);

    prefs->DeleteKey("SelectedLevels");
    prefs->SetInt("TotalCoins", 150);
    // Neither the pending delete nor the pending overwrite may reach the file early, so the old
    // rows are still all there.
    EXPECT_EQ(RowsOnDisk(file_), expected);
    prefs->Flush();
    EXPECT_EQ(RowsOnDisk(file_), (std::map<std::string, std::string>{{"TotalCoins", "0:150"},
                                                                     {"MusicOnPref", "1:0.75"}}));
}

TEST_F(PrefStoreFile, FailedFlushIsLoggedOnceAndRetriedUntilItSucceeds) {
    LogCapture capture(log_);
    auto prefs = PrefStore::OpenFile(file_, log_);

    // Another connection holds the write lock, so every write of the store fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now rather than at the first write. SQLite allows one writer
    // at a time, so the store cannot commit until this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    prefs->Flush();  // nothing written: no disk touched, so no failure
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    prefs->SetInt("TotalCoins", 200);
    prefs->Flush();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "[Prefs] could not save preferences to " + file_.string()));
    // A failed save must not roll back what the game reads.
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 200);

    prefs->SetInt("Rated", 1);
    prefs->Flush();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);  // a run of failures is reported once

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing was set since the last failure, so this Flush writes only if the store kept both
    // refused changes. The rows below show that TotalCoins from the first attempt and Rated from
    // the second arrive together.
    prefs->Flush();
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "preferences saved to " + file_.string()));
    EXPECT_EQ(RowsOnDisk(file_),
              (std::map<std::string, std::string>{{"TotalCoins", "0:200"}, {"Rated", "0:1"}}));
}

TEST_F(PrefStoreFile, KeysAreStoredLiterally) {
    // The keys hold quotes, statement ends, a parameter marker, LIKE wildcards and text outside
    // ASCII. Each must come back byte for byte instead of being read as SQL.
    const std::vector<std::string> keys = {"'; DROP TABLE prefs; --",
                                           "x' OR '1'='1",
                                           "Robert'); DELETE FROM prefs WHERE ('1'='1",
                                           "\"double\" and 'single'",
                                           "key = ?1",
                                           "%",
                                           "_",
                                           "",
                                           "  spaced  ",
                                           "line\nbreak",
                                           "back\\slash",
                                           "Ünïcødé ключ",
                                           "prefs"};
    std::map<std::string, std::string> expected;
    {
        auto prefs = PrefStore::OpenFile(file_, log_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Every key gets a different number, so two keys that were mixed up would show as a
            // wrong value and not just as a missing row.
            prefs->SetInt(keys[i], static_cast<int>(i) + 1);
            expected[keys[i]] = "0:" + std::to_string(i + 1);
        }
        prefs->Flush();
        EXPECT_EQ(RowsOnDisk(file_), expected);
        // Both are LIKE wildcards. A delete that matched by pattern would take other rows too: "%"
        // alone would match every key.
        prefs->DeleteKey("%");
        prefs->DeleteKey("_");
        expected.erase("%");
        expected.erase("_");
    }
    // The deletes were never flushed by hand; the store saved them when the block closed it.
    EXPECT_EQ(RowsOnDisk(file_), expected);

    auto prefs = PrefStore::OpenFile(file_, log_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Deleted keys are expected to give the default: "%" has index 5 and was stored as 6, but
        // must now read as -1.
        const int want = expected.count(keys[i]) ? static_cast<int>(i) + 1 : -1;
        EXPECT_EQ(prefs->GetInt(keys[i], -1), want) << keys[i];
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged stores

struct DamageCase {
    // Becomes the end of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // Makes the damaged file at the given path.
    void (*make)(const fs::path&);
    const char* reason;  // how the log line's parentheses begin
};

// Writes about 7.5 kB of text, well past the 100 bytes of an SQLite header, so the file is refused
// for its content and not for being short.
void MakeGarbage(const fs::path& file) {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "these bytes are no database at all " + std::to_string(i);
    WriteBytes(file, bytes);
    // A journal left beside it must not upset the new store.
    WriteBytes(fs::path(file) += "-wal", "a stale journal");
}

// A sound SQLite file that belongs to something else. It never sets user_version, which therefore
// stays 0, the number the expected reason names.
void MakeForeignDatabase(const fs::path& file) {
    RunSql(file,
           "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES "
           "('a', 1);");
}

// The version is 1 here, unlike the 0 and 2 of the cases refused by version, so what gives this
// file away is its table, which has no kind column.
void MakeOtherLayout(const fs::path& file) {
    RunSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1; "
           "INSERT INTO prefs VALUES ('TotalCoins', 5);");
}

void MakeNewerVersion(const fs::path& file) {
    Log log;
    log.SetStderr(false);
    // The temporary store is destroyed at the end of this statement, which saves the value and
    // closes the file before RunSql changes the version. Everything but the version number is then
    // as the store itself made it.
    PrefStore::OpenFile(file, log)->SetInt("TotalCoins", 5);
    RunSql(file, "PRAGMA user_version = 2;");
}

void MakeCorruptPages(const fs::path& file) {
    Log log;
    log.SetStderr(false);
    {
        // The block closes the store before the file is read. In WAL mode new rows may still sit
        // in the journal; closing the last connection moves them into the main file.
        auto prefs = PrefStore::OpenFile(file, log);
        // Each key has 56 characters plus its number, so 400 of them come to over 22 kB and fill
        // more than the three pages needed below.
        for (int i = 0; i < 400; ++i) {
            prefs->SetInt(
                "a rather long key so that the table fills several pages " + std::to_string(i), i);
        }
    }
    std::string bytes = ReadBytes(file);
    // Guards the loop below, which writes up to byte 12287 and would otherwise run past the end of
    // the string.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Overwrites pages 2 and 3 apart from the first 8 bytes of page 2. Page 1, with the header and
    // the schema, stays intact, so the file still opens and the damage is left for the integrity
    // check to find.
    for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(i * 7919);
    WriteBytes(file, bytes);
}

// "prefs.db.damaged-YYYYmmdd-HHMMSS"
bool IsStampedName(const std::string& name) {
    const std::string prefix = "prefs.db.damaged-";
    // The stamp takes 15 characters: 8 for the date, a dash and 6 for the time. With the prefix of
    // 17 the whole name has 32, so a name with a counter or another suffix does not pass.
    if (name.size() != prefix.size() + 15 || name.rfind(prefix, 0) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// GoogleTest finds this function by argument type and prints the case's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefStoreDamage : public PrefStoreFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefStoreDamage, IsSetAsideAndTheGameStartsFromDefaults) {
    GetParam().make(file_);
    // A failed ASSERT inside a maker ends only the maker. Without this check the test would go on
    // with a file that was never damaged as planned.
    ASSERT_FALSE(HasFailure());
    // Has to be read before the store is opened, because opening moves the file away.
    const std::string damagedBytes = ReadBytes(file_);

    LogCapture capture(log_);
    auto prefs = PrefStore::OpenFile(file_, log_);
    EXPECT_EQ(prefs->File(), file_);

    const std::vector<std::string> aside = NamesStartingWith("prefs.db.damaged-");
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(IsStampedName(aside[0])) << aside[0];
    const fs::path asidePath = dir_ / aside[0];
    EXPECT_EQ(ReadBytes(asidePath), damagedBytes);

    // Exactly one error line, naming the file, why, and where it went.
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    // Takes the last line of any level, so the error must also be the last thing logged while
    // opening.
    const std::string& line = capture.Lines().back().text;
    const std::string start =
        "[Prefs] preference store " + file_.string() + " is damaged (" + GetParam().reason;
    const std::string end = "); set aside as " + asidePath.string() + ", starting from defaults";
    // Only the two ends of the line are compared, since text may follow the beginning of the
    // reason, as it does after "On tree page".
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(end)) << line;

    // The store works at the original path, and keeps what it is given.
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    prefs->SetInt("TotalCoins", 42);
    // Destroying the store saves the value and frees the file before it is opened again.
    prefs.reset();
    capture.Clear();
    prefs = PrefStore::OpenFile(file_, log_);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreDamage,
    ::testing::Values(
        DamageCase{"Garbage", MakeGarbage, "file is not a database"},
        DamageCase{"ForeignDatabase", MakeForeignDatabase, "unexpected schema version 0"},
        DamageCase{"OtherLayout", MakeOtherLayout, "unexpected schema"},
        DamageCase{"NewerVersion", MakeNewerVersion, "unexpected schema version 2"},
        DamageCase{"CorruptPages", MakeCorruptPages, "failed the integrity check: On tree page"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, EarlierDamagedFilesAreNeverOverwritten) {
    // Take the names of this second and the next two, so the new one must get a counter.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    // Opening may happen a little after the clock was read, so the names for now, now + 1 and now
    // + 2 are all occupied.
    for (int i = 0; i < 3; ++i) {
        const std::time_t t = now + i;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(dir_ / (std::string("prefs.db.damaged-") + stamp));
        WriteBytes(taken.back(), "earlier");
    }
    WriteBytes(file_, "garbage garbage garbage garbage garbage garbage garbage garbage garbage");

    LogCapture capture(log_);
    auto prefs = PrefStore::OpenFile(file_, log_);
    for (const fs::path& p : taken)
        EXPECT_EQ(ReadBytes(p), "earlier") << p;
    int counted = 0;
    // The suffix is added to a copy of the path, leaving the list as it is. Which of the three
    // seconds was hit is unknown, so the test only asks that exactly one name got a "-2".
    for (const fs::path& p : taken)
        counted += fs::exists(fs::path(p) += "-2");
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "-2, starting from defaults"));
}

TEST_F(PrefStoreFile, FileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
    fs::create_directory(file_);  // a folder where the file should be
    LogCapture capture(log_);
    auto prefs = PrefStore::OpenFile(file_, log_);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "[Prefs] cannot open preference store " + file_.string()));
    EXPECT_EQ(prefs->File(), fs::path());
    EXPECT_TRUE(fs::is_directory(file_));
    // A file that cannot be opened is not the same as a damaged one: nothing may be renamed.
    EXPECT_TRUE(NamesStartingWith("prefs.db.damaged-").empty());

    prefs->SetInt("TotalCoins", 5);
    prefs->Flush();
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 5);
}

// ---------------------------------------------------------------------------------------------
// A disk that cannot take what the store writes

using testing_support::Disk;
using testing_support::FailingDisk;

// Progress saved the ordinary way, then the store opened again on a disk that fails.
class PrefStoreOnFailingDisk : public PrefStoreFile {
  protected:
    // Returns with the store closed, so all three values are on file before a test makes the disk
    // fail.
    void SaveProgress() {
        auto prefs = PrefStore::OpenFile(file_, log_);
        prefs->SetInt("CareerModeLevels", 4);
        prefs->SetInt("TotalCoins", 800);
        prefs->SetFloat("MusicOnPref", 0.5f);
    }
    // Opens the same file through the failing disk. How that disk behaves is set from outside by
    // FailingDisk::Scope and Set, also while a store is open.
    std::unique_ptr<PrefStore> Open() {
        return PrefStore::OpenFile(file_, log_, FailingDisk::Name());
    }
};

TEST_F(PrefStoreOnFailingDisk, AFolderThatCannotBeWrittenIsReadAndKeptAndTheGameSaysItCannotSave) {
    for (const Disk disk : {Disk::ReadOnly, Disk::Full}) {
        SCOPED_TRACE(disk == Disk::Full ? "full disk" : "read-only folder");
        // Both rounds share one test folder, so the second must not find files of the first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveProgress();
        const std::string saved = ReadBytes(file_);
        LogCapture capture(log_);
        {
            // Declared before the store and therefore destroyed after it, so the disk is still
            // failing when the closing store reports its losses.
            FailingDisk::Scope failing(disk);
            auto prefs = Open();
            // The saved progress, not the defaults.
            EXPECT_EQ(prefs->GetInt("CareerModeLevels"), 4);
            EXPECT_EQ(prefs->GetInt("TotalCoins"), 800);
            EXPECT_EQ(prefs->GetFloat("MusicOnPref"), 0.5f);
            // This state differs from the fallback to memory: the path is kept and the saved
            // values are readable, but nothing can be written back.
            EXPECT_TRUE(prefs->ReadOnly());
            EXPECT_EQ(prefs->File(), file_);
            ASSERT_EQ(capture.Count(LogLevel::Error), 1);
            EXPECT_TRUE(capture.Contains(
                LogLevel::Error, "[Prefs] cannot save to preference store " + file_.string()))
                << capture.Lines().back().text;
            EXPECT_TRUE(capture.Contains("its 3 saved values are read and kept"));

            prefs->SetInt("TotalCoins", 1000);  // the game plays on in memory
            prefs->SetInt("Rated", 1);
            prefs->Flush();
            EXPECT_EQ(prefs->GetInt("TotalCoins"), 1000);
            EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "said once";
        }
        // At the end it says what was not saved; the file is as it was, nothing set aside.
        EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                     "[Prefs] 2 changes could not be saved to " + file_.string()));
        // The keys are listed in sorted order, not in the order of the writes: TotalCoins was
        // changed first but comes second.
        EXPECT_TRUE(capture.Contains("are lost: 'Rated', 'TotalCoins'"));
        EXPECT_EQ(ReadBytes(file_), saved);
        EXPECT_TRUE(NamesStartingWith("prefs.db.damaged").empty());
        EXPECT_EQ(Open()->GetInt("TotalCoins"), 800);
    }
}

TEST_F(PrefStoreOnFailingDisk, ChangesThatADiskFullMidRunRefusesAreListedAtTheEnd) {
    SaveProgress();
    LogCapture capture(log_);
    {
        FailingDisk::Scope failing(Disk::Fine);  // fine until the store is open, then full
        auto prefs = Open();
        ASSERT_FALSE(prefs->ReadOnly());
        FailingDisk::Set(Disk::Full);
        // The first refused change. With the ten new keys and the delete below it makes the 12
        // changes reported at the end.
        prefs->SetInt("TotalCoins", 1000);
        prefs->Flush();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "keeping 1 changes in memory"));
        for (int i = 0; i < 10; ++i)
            prefs->SetInt("Key" + std::to_string(i), i);
        prefs->DeleteKey("CareerModeLevels");
        prefs->Flush();
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
    // One error for the run of failed flushes and one from closing the store.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    const std::string& last = capture.Lines().back().text;
    EXPECT_EQ(last.rfind("[Prefs] 12 changes could not be saved to " + file_.string() + " (", 0),
              0u)
        << last;
    // The list stops after eight names. Of the 12 sorted keys that leaves Key7, Key8, Key9 and
    // TotalCoins, hence "4 more"; the deleted key counts as a change like the others.
    EXPECT_TRUE(last.ends_with(
        "are lost: 'CareerModeLevels', 'Key0', 'Key1', 'Key2', 'Key3', 'Key4', 'Key5', 'Key6' "
        "and 4 more"))
        << last;
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 800);
    EXPECT_EQ(prefs->GetInt("CareerModeLevels"), 4);
}

// With no earlier file there is nothing to read and keep, so the store falls back to memory
// instead of opening read-only, and leaves no file behind.
TEST_F(PrefStoreOnFailingDisk, ANewStoreInAFolderThatCannotBeWrittenRunsInMemory) {
    FailingDisk::Scope failing(Disk::ReadOnly);
    LogCapture capture(log_);
    auto prefs = Open();
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "[Prefs] cannot open preference store " + file_.string()));
    EXPECT_EQ(prefs->File(), fs::path());
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace engine
