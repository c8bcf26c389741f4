#pragma once
// The preference store: the game's persistent integer and float values by key.
//
// Lifecycle and ownership: the World owns one store (the app opens it on a file, a test makes it
// in memory) and keeps the Log it was given alive for longer. Every value is held in memory, so a
// read always sees the latest write. Writes and deletes collect until Flush(), which commits them
// all in one SQLite transaction; the World flushes at the end of every frame and on quit, and the
// destructor flushes whatever is left. A frame without writes touches no disk.
//
// Each key keeps the type it was last written with: reading an int key as a float (or the
// reverse) gives the caller's default, like an absent key. Keys may come from content and are
// stored literally (they are only ever bound as parameters, never put into SQL text).
//
// A damaged file (not a database, failing its integrity check, or holding a schema this store did
// not write) is renamed aside to "<file>.damaged-<YYYYmmdd-HHMMSS>" with an error line in the log,
// and the store starts empty at the original path. A file that cannot be written for other
// reasons (a read-only file or folder, a full disk, another process holding it) is left alone
// and read: the game goes on with the saved values, changes stay in memory, and the log says
// that nothing can be saved. A file that cannot even be read leaves the store empty, in memory.
//
// Saved progress is never dropped without a word: when the store ends with changes it could not
// write (a full disk, a file it could only read), the log lists them.
//
// Not thread-safe: the main thread owns it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class PrefStore {
  public:
    // Opens (or creates, with its parent directories) the store in `file`.
    // Never returns null: on failure the store lives in memory and the log tells why. `vfs`
    // names the SQLite VFS to reach the file through (null: the system's); tests pass one that
    // fails as a full or read-only disk does.
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& file, Log& log,
                                               const char* vfs = nullptr);
    // A store with no file at all; Flush() only forgets what is pending.
    static std::unique_ptr<PrefStore> InMemory(Log& log);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    // True when the key holds a value of either type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write and delete since the last flush in one transaction. A failure is
    // logged (once per run of failures) and the changes stay pending for the next flush.
    void Flush();

    // The backing file; empty when the store lives in memory only.
    const std::filesystem::path& File() const { return file_; }
    // The values came from File() but nothing can be written back this run; `CannotSaveReason()`
    // says why.
    bool ReadOnly() const { return readOnly_; }
    const std::string& CannotSaveReason() const { return cannotSave_; }

  private:
    enum class Kind : std::uint8_t { Int = 0, Float = 1 };
    struct Value {
        Kind kind;
        int i = 0;
        float f = 0.0f;
        bool SameAs(const Value& other) const;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    template <class T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    struct Statements;

    explicit PrefStore(Log& log);
    // Opens `file_`, checks it, creates the table when the file is new and loads every value.
    // On failure the connection is closed and either `damage` (the file is damaged and should be
    // set aside) or `failure` (it could not be opened for another reason) says why.
    bool Attach(std::string& damage, std::string& failure);
    // Reads the values of `file_` without writing anything (not even SQLite's shared-memory
    // index, which a full disk or a read-only folder cannot hold) and closes it again. The same
    // checks as Attach; an empty file reads as no values.
    bool ReadOnlyLoad(std::string& damage, std::string& failure);
    bool CheckAndLoad(bool writable, std::string& damage, std::string& failure);
    // At the end: logs the changes that never reached the file.
    void ReportUnsaved();
    bool LoadValues(std::string& damage, std::string& failure);
    void Put(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    // Runs the pending changes inside one transaction; returns false with `error` set on failure.
    bool WritePending(std::string& error);
    void Close();

    Log& log_;
    std::filesystem::path file_;
    std::string vfs_;  // empty: the system's
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;

    KeyMap<Value> values_;
    // Changes since the last successful flush: a value to write, or nullopt to delete the key.
    KeyMap<std::optional<Value>> pending_;
    // DeleteAll() was called since the last successful flush: clear the table before `pending_`.
    bool clearPending_ = false;
    // The last flush failed; further failures are not logged again until one succeeds.
    bool failing_ = false;
    std::string lastError_;  // why the last flush failed
    // The values were read from `file_`, which cannot be written: changes are kept (and counted
    // in `pending_`) but never written.
    bool readOnly_ = false;
    std::string cannotSave_;
};

}  // namespace engine
