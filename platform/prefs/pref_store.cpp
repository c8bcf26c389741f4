#include "platform/prefs/pref_store.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/log.hpp"

namespace engine {

namespace {

// The one table of the store. The text is compared with what an existing file holds, so any
// other layout (an older or newer game, another program's database) counts as damage.
// STRICT with ANY keeps every value exactly as bound; a float NaN is stored as NULL by SQLite.
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY, "
    "CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 1 AND typeof(value) IN ('real', 'null')))) STRICT, WITHOUT ROWID";
// Kept in the file's user_version, which SQLite starts at 0. Changing this number or the table
// text makes Attach treat existing stores as damaged, so OpenFile sets them aside and starts from
// defaults.
constexpr int kSchemaVersion = 1;

// Long enough to ride out a checkpoint of another connection, short enough not to stall a frame
// for long when another process holds the file.
constexpr int kBusyTimeoutMs = 200;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Comparing the whole code would miss such cases.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    // Where the disk said no, its own words say more ("No space left on device",
    // "Read-only file system") than SQLite's.
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const int system = sqlite3_system_errno(db);
    if (system != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                        primary == SQLITE_FULL || primary == SQLITE_READONLY))
        text += std::string(": ") + std::strerror(system);
    return text;
}

// Puts the error of the last call into `damage` or `failure`, whichever it is.
void Classify(sqlite3* db, int rc, std::string& damage, std::string& failure) {
    (IsDamage(rc) ? damage : failure) = ErrorText(db);
}

// The text is fetched before its length because fetching may convert the value, and the byte count
// then refers to the converted text. SQL NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// The integrity check lists its problems one per line, under a heading line; one is enough for
// the log, which keeps one line per event.
std::string FirstProblem(const std::string& verdict) {
    // For example, a heading that starts with "*** " followed by the lines A, B and C gives "A; 2
    // more problems". If nothing but headings is found, the verdict is returned whole.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // On the last line end is size(), so start becomes size() + 1 and the loop stops; a start
    // equal to size() is still valid for substr.
    while (start <= verdict.size()) {
        std::size_t end = verdict.find('\n', start);
        if (end == std::string::npos) end = verdict.size();
        std::string line = verdict.substr(start, end - start);
        if (!line.empty() && line.rfind("*** ", 0) != 0) lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.empty()) return verdict;
    if (lines.size() == 1) return lines[0];
    return lines[0] + "; " + std::to_string(lines.size() - 1) + " more problems";
}

// Owns one prepared statement, and is not copyable because two owners would finalize it twice. A
// failed prepare leaves s_ null, which sqlite3_finalize accepts, so users check PrepareResult
// before they step.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

// symlink_status does not follow links, so a dangling link also counts as a name that is taken.
bool PathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Appends to the whole name and keeps the extension, as SQLite does for its side files: "a.db"
// with "-wal" gives "a.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// "file:/path/prefs.db?immutable=1": SQLite reads such a file without locks, journal or
// shared-memory index, as one that nothing writes. Every byte of the path but the plain ones is
// percent-encoded, so no '?', '#' or '%' in a folder name is read as part of the URI.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

// "<file>.damaged-<YYYYmmdd-HHMMSS>", with "-2", "-3", ... added when that name is taken, so an
// earlier set-aside file is never overwritten.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    std::filesystem::path candidate = base;
    // OpenFile may move the journal along with the file, so a candidate is free only if its "-wal"
    // name is free too.
    for (int n = 2; PathExists(candidate) || PathExists(WithSuffix(candidate, "-wal")); ++n) {
        candidate = WithSuffix(base, fmt::format("-{}", n));
    }
    return candidate;
}

}  // namespace

// The prepared statements of an open store, finalized before the connection closes.
struct PrefStore::Statements {
    // Preparing compiles the SQL against the existing schema, so the table must be there first.
    // BEGIN IMMEDIATE takes the write lock at the start, so a file held by another writer fails
    // there, before a row is touched.
    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          upsert(db,
                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
          remove(db, "DELETE FROM prefs WHERE key = ?1"),
          clear(db, "DELETE FROM prefs") {}

    int PrepareResult() const {
        for (const Statement* s : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
            if (s->PrepareResult() != SQLITE_OK) return s->PrepareResult();
        }
        return SQLITE_OK;
    }

    Statement begin, commit, rollback, upsert, remove, clear;
};

// Floats are compared by their bits. A NaN then equals the same NaN, so storing it every frame
// causes no write, while 0.0 and -0.0 count as different values.
bool PrefStore::Value::SameAs(const Value& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::Int) return i == other.i;
    return std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(other.f);
}

PrefStore::PrefStore(Log& log) : log_(log) {}

PrefStore::~PrefStore() {
    Flush();
    ReportUnsaved();
    Close();
}

std::unique_ptr<PrefStore> PrefStore::InMemory(Log& log) {
    return std::unique_ptr<PrefStore>(new PrefStore(log));
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& file, Log& log,
                                               const char* vfs) {
    std::unique_ptr<PrefStore> store(new PrefStore(log));
    if (vfs != nullptr) store->vfs_ = vfs;
    const std::string name = file.string();

    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            log.Error(
                "[Prefs] cannot create the folder {} for the preference store ({}); preferences "
                "will not be saved this run",
                file.parent_path().string(), ec.message());
            return store;
        }
    }

    store->file_ = file;
    std::string damage, failure;
    if (store->Attach(damage, failure)) {
        log.Info("[Prefs] preference store {} opened ({} keys)", name, store->values_.size());
        return store;
    }

    // A file that holds progress but cannot be written (a read-only folder, a full disk) is read
    // and kept as it is: the game goes on with the saved values and says that it cannot save.
    std::error_code fileError;
    if (damage.empty() && std::filesystem::is_regular_file(file, fileError)) {
        std::string readDamage, readFailure;
        if (store->ReadOnlyLoad(readDamage, readFailure)) {
            store->readOnly_ = true;
            store->cannotSave_ = failure;
            log.Error(
                "[Prefs] cannot save to preference store {} ({}); its {} saved values are read "
                "and kept, and this run's changes will not be saved",
                name, failure, store->values_.size());
            return store;
        }
        if (!readDamage.empty()) {
            log.Error(
                "[Prefs] cannot open preference store {} ({}), and reading it found it damaged "
                "({}); starting from defaults, and preferences will not be saved this run",
                name, failure, readDamage);
            store->file_.clear();
            return store;
        }
    }

    if (!damage.empty()) {
        const std::filesystem::path aside = AsideName(file);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            log.Error(
                "[Prefs] preference store {} is damaged ({}) and could not be set aside as {} "
                "({}); preferences will not be saved this run",
                name, damage, aside.string(), ec.message());
            store->file_.clear();
            return store;
        }
        // SQLite folds a journal into its file when the last connection closes. One left over
        // (the file is still open elsewhere) belongs to the damaged file: it goes with it, so it
        // is never replayed into the new store. The shared-memory index is only a cache.
        const std::filesystem::path wal = WithSuffix(file, "-wal");
        if (PathExists(wal)) std::filesystem::rename(wal, WithSuffix(aside, "-wal"), ec);
        std::filesystem::remove(WithSuffix(file, "-shm"), ec);
        log.Error(
            "[Prefs] preference store {} is damaged ({}); set aside as {}, starting from defaults",
            name, damage, aside.string());

        damage.clear();
        if (store->Attach(damage, failure)) return store;
        if (!damage.empty()) failure = damage;
    }

    log.Error(
        "[Prefs] cannot open preference store {} ({}); preferences will not be saved this run",
        name, failure);
    store->file_.clear();
    return store;
}

bool PrefStore::Attach(std::string& damage, std::string& failure) {
    const auto fail = [&](int rc) {
        Classify(db_, rc, damage, failure);
        Close();
        return false;
    };

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfs_.empty() ? nullptr : vfs_.c_str());
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // SQLite quietly opens a file it may not write read-only; every flush would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        failure = "the file is read-only";
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!CheckAndLoad(true, damage, failure)) return false;

    statements_ = std::make_unique<Statements>(db_);
    if (statements_->PrepareResult() != SQLITE_OK) {
        Classify(db_, statements_->PrepareResult(), damage, failure);
        values_.clear();
        Close();
        return false;
    }
    return true;
}

bool PrefStore::ReadOnlyLoad(std::string& damage, std::string& failure) {
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    // First as a reader beside other connections (which sees what a journal left behind holds);
    // where not even the shared-memory index can be made, as a file that nothing changes.
    for (const bool immutable : {false, true}) {
        damage.clear();
        failure.clear();
        const std::string uri = immutable ? ImmutableUri(file_) : file_.string();
        int rc = sqlite3_open_v2(uri.c_str(), &db_,
                                 SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), vfs);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            if (CheckAndLoad(false, damage, failure)) {
                Close();
                return true;
            }
        } else {
            Classify(db_, rc, damage, failure);
            Close();
        }
        if (!damage.empty()) return false;
    }
    return false;
}

bool PrefStore::CheckAndLoad(bool writable, std::string& damage, std::string& failure) {
    const auto fail = [&](int rc) {
        Classify(db_, rc, damage, failure);
        Close();
        return false;
    };
    int rc = SQLITE_OK;

    // Integrity first, reading only: a damaged file must reach its new name unchanged.
    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return fail(check.PrepareResult());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            damage = "failed the integrity check: " + FirstProblem(verdict);
            Close();
            return false;
        }
    }

    bool fresh = false;
    {
        Statement version(db_, "PRAGMA user_version");
        if (version.PrepareResult() != SQLITE_OK) return fail(version.PrepareResult());
        rc = sqlite3_step(version.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const int userVersion = sqlite3_column_int(version.get(), 0);

        Statement schema(db_, "SELECT type, name, sql FROM sqlite_schema");
        if (schema.PrepareResult() != SQLITE_OK) return fail(schema.PrepareResult());
        int objects = 0;
        bool ours = false;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            ++objects;
            ours = ColumnText(schema.get(), 0) == "table" &&
                   ColumnText(schema.get(), 1) == "prefs" &&
                   ColumnText(schema.get(), 2) == kCreateTable;
        }
        if (rc != SQLITE_DONE) return fail(rc);

        fresh = objects == 0 && userVersion == 0;
        if (!fresh && !(objects == 1 && ours && userVersion == kSchemaVersion)) {
            damage = userVersion != kSchemaVersion
                         ? "unexpected schema version " + std::to_string(userVersion)
                         : std::string("unexpected schema");
            Close();
            return false;
        }
    }
    // A reader takes the file as it is: a new, empty one holds no values.
    if (!writable) {
        if (!fresh && !LoadValues(damage, failure)) {
            values_.clear();
            Close();
            return false;
        }
        return true;
    }

    {
        Statement journal(db_, "PRAGMA journal_mode = WAL");
        if (journal.PrepareResult() != SQLITE_OK) return fail(journal.PrepareResult());
        rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string mode = ColumnText(journal.get(), 0);
        if (mode != "wal") {
            log_.Warning("[Prefs] preference store {} runs in journal mode {} instead of wal",
                         file_.string(), mode);
        }
    }
    // In WAL mode NORMAL loses no committed frame when the game quits or crashes, only on a power
    // cut, and it spares a disk sync at the end of every frame that wrote something.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (fresh) {
        const std::string create = "BEGIN IMMEDIATE; " + std::string(kCreateTable) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                                   "; COMMIT";
        rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Classify(db_, rc, damage, failure);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Close();
            return false;
        }
    }

    if (!LoadValues(damage, failure)) {
        values_.clear();
        Close();
        return false;
    }
    return true;
}

// May leave part of the rows in values_ when it returns false; Attach clears them. The stored type
// is selected as well because the sqlite3_column calls convert silently: text read as an integer
// could come back as 0.
bool PrefStore::LoadValues(std::string& damage, std::string& failure) {
    Statement rows(db_, "SELECT key, kind, value, typeof(value) FROM prefs");
    if (rows.PrepareResult() != SQLITE_OK) {
        Classify(db_, rows.PrepareResult(), damage, failure);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        std::string key = ColumnText(s, 0);
        const int kind = sqlite3_column_int(s, 1);
        const std::string type = ColumnText(s, 3);
        Value value{Kind::Int};
        if (kind == static_cast<int>(Kind::Int) && type == "integer") {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // Keeps the cast below from changing the number: 2147483648 is reported as damage, not
            // wrapped.
            if (v < INT_MIN || v > INT_MAX) {
                damage = "value of key '" + key + "' is out of range";
                return false;
            }
            value.i = static_cast<int>(v);
        } else if (kind == static_cast<int>(Kind::Float) && (type == "real" || type == "null")) {
            value.kind = Kind::Float;
            // A saved NaN comes back as the quiet NaN, whose bits may differ from the ones that
            // were set.
            value.f = type == "null" ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(s, 2));
        } else {
            damage = "invalid value of key '" + key + "'";
            return false;
        }
        values_.insert_or_assign(std::move(key), value);
    }
    if (rc != SQLITE_DONE) {
        Classify(db_, rc, damage, failure);
        return false;
    }
    return true;
}

// Clearing db_ puts the store in its memory-only state and makes a second call do nothing, so a
// failed Attach and the destructor can both call it.
void PrefStore::Close() {
    statements_.reset();
    if (db_ != nullptr) {
        // close_v2 waits for statements still alive (a check that failed midway) to finish.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// A key of the other kind gives the default, with no conversion: after SetFloat("a", 2.5f),
// GetInt("a", 7) returns 7 although HasKey("a") is true.
int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v != nullptr && v->kind == Kind::Int ? v->i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v != nullptr && v->kind == Kind::Float ? v->f : defaultValue;
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Value v{Kind::Int};
    v.i = value;
    Put(key, v);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Value v{Kind::Float};
    v.f = value;
    Put(key, v);
}

void PrefStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Writing what is already there (many components do every frame) costs no disk.
        if (it->second.SameAs(value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (db_ == nullptr && !readOnly_) return;
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second = value;
    } else {
        pending_.emplace(std::string(key), value);
    }
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (db_ == nullptr && !readOnly_) return;
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second = std::nullopt;
    } else {
        pending_.emplace(std::string(key), std::nullopt);
    }
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    pending_.clear();
    if (db_ != nullptr || readOnly_) clearPending_ = true;
}

void PrefStore::Flush() {
    if (pending_.empty() && !clearPending_) return;
    if (readOnly_) return;  // kept, to be listed at the end: the file cannot take them
    if (db_ == nullptr) {
        pending_.clear();
        clearPending_ = false;
        return;
    }
    std::string error;
    const std::size_t count = pending_.size() + (clearPending_ ? 1 : 0);
    if (WritePending(error)) {
        pending_.clear();
        clearPending_ = false;
        if (failing_) log_.Info("[Prefs] preferences saved to {} again", file_.string());
        failing_ = false;
        return;
    }
    if (!failing_) {
        log_.Error(
            "[Prefs] could not save preferences to {} ({}); keeping {} changes in memory and "
            "trying again at the next flush",
            file_.string(), error, count);
    }
    failing_ = true;
    lastError_ = error;
}

void PrefStore::ReportUnsaved() {
    if (pending_.empty() && !clearPending_) return;
    constexpr std::size_t kNamed = 8;
    std::vector<std::string> keys;
    keys.reserve(pending_.size());
    for (const auto& entry : pending_)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string list = clearPending_ ? "the deletion of every value" : "";
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i)
        list += (list.empty() ? "" : ", ") + ("'" + keys[i] + "'");
    if (keys.size() > kNamed) list += fmt::format(" and {} more", keys.size() - kNamed);
    const std::size_t count = pending_.size() + (clearPending_ ? 1 : 0);
    log_.Error("[Prefs] {} {} could not be saved to {} ({}) and {} lost: {}", count,
               count == 1 ? "change" : "changes", file_.string(),
               readOnly_ ? cannotSave_ : lastError_, count == 1 ? "is" : "are", list);
}

// Writes all of pending_ or none of it, and leaves pending_ itself to Flush so that a failed batch
// can be retried whole. Needs an attached store, since statements_ exists only then.
bool PrefStore::WritePending(std::string& error) {
    Statements& st = *statements_;
    // Steps a statement to its end and resets it; on failure notes the error.
    const auto run = [&](const Statement& s) {
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE) error = ErrorText(db_);
        // A statement must be reset before it can be bound again for the next key.
        sqlite3_reset(s.get());
        return rc == SQLITE_DONE;
    };
    const auto abandon = [&] {
        // Running the rollback may overwrite `error`, so the first cause is saved and put back.
        // Some errors, such as a full disk, make SQLite roll back by itself; autocommit is then on
        // again and another ROLLBACK would fail.
        const std::string cause = error;
        if (!sqlite3_get_autocommit(db_)) run(st.rollback);
        error = cause;
        return false;
    };

    // No abandon here: a failed BEGIN opens no transaction. This is where a lock held by another
    // process past the busy timeout shows up.
    if (!run(st.begin)) return false;
    if (clearPending_ && !run(st.clear)) return abandon();
    for (const auto& [key, value] : pending_) {
        const Statement& s = value ? st.upsert : st.remove;
        // SQLITE_STATIC makes SQLite keep the pointer without copying the key. That holds because
        // pending_ does not change during the loop and each run binds its key afresh.
        sqlite3_bind_text(s.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(s.get(), 2, static_cast<int>(value->kind));
            if (value->kind == Kind::Int) {
                sqlite3_bind_int(s.get(), 3, value->i);
            } else {
                sqlite3_bind_double(s.get(), 3, static_cast<double>(value->f));
            }
        }
        if (!run(s)) return abandon();
    }
    // A failed COMMIT can leave the transaction open, and the next flush's BEGIN would then fail,
    // so it is rolled back too.
    if (!run(st.commit)) return abandon();
    return true;
}

}  // namespace engine
