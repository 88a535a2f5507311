#include "engine/platform/StoredSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DatabaseFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace {

constexpr const char* FileName = "settings.sqlite";
// How long a read waits for another process's lock (rare with write-ahead logging), and the end of the run
// for the changes still kept. A write never waits: one that finds the file locked is kept and written by a
// later call.
constexpr int ReadWaitMs = 1000;
constexpr int CloseWaitMs = 1000;
// Save folds the write-ahead log into the main file once it holds this many pages; below that a fold costs
// more (two syncs, and a third for the next set, which starts the log again) than the log it saves. Every set
// is durable in the log already, and a clean close folds the rest.
constexpr int SaveFoldPages = 64;
// As sqlite's own automatic fold, which the commit hook below stands in for.
constexpr int AutoFoldPages = 1000;

// The type column of a row; a get of another type answers the default.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// What became of an attempt to open a store file.
enum class Outcome { Ok, Unreadable, Denied, Failed };

// A set or delete that found the store locked by another process, kept until a later call writes it.
// A set or delete as it is asked for; its text is the caller's until it has to be kept.
struct Setting {
    ValueType type = ValueType::Int;
    bool deleted = false;
    int64_t whole = 0;
    double real = 0;
    std::string_view text;
};

struct Unsaved {
    ValueType type = ValueType::Int;
    bool deleted = false;
    int64_t whole = 0;
    double real = 0;
    std::string text;

    Setting setting() const { return {type, deleted, whole, real, text}; }
};

struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* checkpoint = nullptr;
};

struct SettingsState {
    std::mutex mutex;
    std::atomic<bool> isOpen{false};
    sqlite3* db = nullptr;  // null only when not even a memory store could be made
    Statements statements;
    std::filesystem::path file;  // empty while values live in memory
    std::string lastError;       // sqlite's message for the last failed step
    // Logged once the lock is released, so a listener may call back into the store.
    std::vector<std::pair<LogLevel, std::string>> pending;
    // Changes that found the file locked by another process, newest per key; clearFirst when a DeleteAll
    // came before them. Reads answer from here first.
    std::map<std::string, Unsaved, std::less<>> unsaved;
    bool clearFirst = false;
    bool busyReported = false;
    int logPages = 0;  // in the write-ahead log after the last commit of this process
};

SettingsState& State() {
    static SettingsState s;
    return s;
}

bool Succeeded(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW; }

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Outcome Classify(int rc) { return IsCorruption(rc) ? Outcome::Unreadable : Outcome::Failed; }

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

void FinalizeAll(Statements& st) {
    for (sqlite3_stmt* stmt : {st.get, st.set, st.has, st.remove, st.removeAll, st.checkpoint}) {
        sqlite3_finalize(stmt);
    }
    st = {};
}

int Prepare(sqlite3* db, Statements& st) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&st.get, "SELECT type, value FROM settings WHERE key = ?1"},
        {&st.set, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)"},
        {&st.has, "SELECT 1 FROM settings WHERE key = ?1"},
        {&st.remove, "DELETE FROM settings WHERE key = ?1"},
        {&st.removeAll, "DELETE FROM settings"},
        {&st.checkpoint, "PRAGMA wal_checkpoint(PASSIVE)"},
    };
    for (const Entry& e : entries) {
        int rc = sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
        if (rc != SQLITE_OK) {
            FinalizeAll(st);
            return rc;
        }
    }
    return SQLITE_OK;
}

constexpr const char* CreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Runs sql and hands back the first column of its first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& first) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            first = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// After every commit: keeps the log's size for Save, and folds a long log as sqlite would by itself.
int OnCommit(void* state, sqlite3* db, const char* name, int pages) {
    static_cast<SettingsState*>(state)->logPages = pages;
    if (pages >= AutoFoldPages) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void CloseDb(SettingsState& s, bool checkpoint) {
    FinalizeAll(s.statements);
    if (s.db && checkpoint && !s.file.empty()) {
        // A clean close folds the log into the main file and removes the -wal and -shm files.
        sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    sqlite3_close(s.db);
    s.db = nullptr;
    s.file.clear();
}

Outcome OpenFile(SettingsState& s, const std::filesystem::path& file, std::string& why) {
    struct stat st;
    bool existed = stat(file.c_str(), &st) == 0;
    if (existed && access(file.c_str(), R_OK | W_OK) != 0) {
        // Not ours to read or write: nothing says it is broken, so it stays where it is.
        why = std::strerror(errno);
        return errno == EACCES || errno == EPERM || errno == EROFS ? Outcome::Denied : Outcome::Failed;
    }
    // Created whole, private (sqlite gives the -wal and -shm files the mode of the main file) and already in
    // write-ahead mode with its table, at the cost of one sync.
    if (!existed && !DatabaseFile::Create(file, CreateTable, why)) return Outcome::Failed;

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close(db);
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Until the store proves sound a close must not write into it: a broken file is moved aside as
    // it was found. CloseDb lifts this for a sound store.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, ReadWaitMs);

    // The read-only checks come first, for the same reason.
    std::string verdict;
    rc = QueryText(db, "PRAGMA quick_check", verdict);
    if (!Succeeded(rc)) return fail(rc);
    if (verdict != "ok") {
        why = OneLine(verdict);
        sqlite3_close(db);
        return Outcome::Unreadable;
    }
    std::string found;
    rc = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", found);
    if (!Succeeded(rc)) return fail(rc);
    bool hasTable = found != "0";
    Statements statements;
    if (hasTable) {
        rc = Prepare(db, statements);
        if (rc != SQLITE_OK) {
            // A database, but its settings table is not ours.
            why = "not a settings store: " + OneLine(sqlite3_errmsg(db));
            sqlite3_close(db);
            return Outcome::Unreadable;
        }
    }

    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", mode);
    if (Succeeded(rc)) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (Succeeded(rc) && !hasTable) {
        rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = Prepare(db, statements);
    }
    if (!Succeeded(rc)) {
        FinalizeAll(statements);
        return fail(rc);
    }
    if (mode != "wal") {
        // Still durable with synchronous=FULL, only slower.
        s.pending.emplace_back(LogLevel::Warning, "stored settings: " + file.string() +
                                                      " cannot use write-ahead logging; using journal mode " + mode);
    }
    sqlite3_wal_hook(db, OnCommit, &s);
    s.logPages = 0;
    s.db = db;
    s.statements = statements;
    s.file = file;
    return Outcome::Ok;
}

void OpenMemory(SettingsState& s, sqlite3* copyFrom = nullptr) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool copied = false;
    if (rc == SQLITE_OK && copyFrom) {
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", copyFrom, "main");
        if (backup) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
    }
    if (rc == SQLITE_OK && !copied) {
        sqlite3_exec(db, "DROP TABLE IF EXISTS settings", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = Prepare(db, s.statements);
    if (rc != SQLITE_OK) {
        // Only when out of memory: every get answers its default.
        sqlite3_close(db);
        db = nullptr;
    }
    s.db = db;
    s.file.clear();
}

// Moves from to to unless to exists. Returns 0 or an errno value.
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return 0;
        int err = errno;
        unlink(to.c_str());
        return err;
    }
    int err = errno;
    if (err == EEXIST) return err;
    if (err != EPERM && err != EOPNOTSUPP && err != EMLINK) return err;
    // A file system without hard links: check, then rename.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Moves file and its -wal and -shm companions to a fresh "<file>.corrupt-<time>" name, never
// over an existing file. Returns an empty string on success, else what went wrong.
std::string MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string source = file.string();
    const std::string base = source + ".corrupt-" + stamp;
    const char* companions[] = {"-wal", "-shm"};
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (Exists(candidate) || Exists(candidate + "-wal") || Exists(candidate + "-shm")) continue;
        int err = MoveNoReplace(source, candidate);
        if (err == EEXIST) continue;
        if (err != 0) return std::strerror(err);
        aside = candidate;
        for (const char* suffix : companions) {
            if (!Exists(source + suffix)) continue;
            err = MoveNoReplace(source + suffix, candidate + suffix);
            if (err != 0) return "moved to " + candidate + " but not its " + suffix + " file: " + std::strerror(err);
        }
        return {};
    }
    return "no free name beside it";
}

const std::string KeepInMemory = "; keeping values in memory for this run";

// The store at file proved broken (why): move it aside and start a fresh one there.
void Recover(SettingsState& s, const std::filesystem::path& file, const std::string& why) {
    std::string message = "stored settings: " + file.string() + " is unreadable (" + why + "); ";
    std::filesystem::path aside;
    std::string moveError = MoveAside(file, aside);
    if (!moveError.empty()) {
        message += "could not move it aside (" + moveError + ")" + KeepInMemory;
        OpenMemory(s);
    } else {
        message += "moved aside to " + aside.string() + " and ";
        std::string freshWhy;
        if (OpenFile(s, file, freshWhy) == Outcome::Ok) {
            message += "started a fresh store";
        } else {
            message += "could not start a fresh store (" + freshWhy + ")" + KeepInMemory;
            OpenMemory(s);
        }
    }
    s.pending.emplace_back(LogLevel::Error, std::move(message));
}

void OpenLocked(SettingsState& s, const std::filesystem::path& dir) {
    s.isOpen = true;
    if (dir.empty()) {
        s.pending.emplace_back(LogLevel::Error, "stored settings: no data directory" + KeepInMemory);
        OpenMemory(s);
        return;
    }
    const std::filesystem::path file = dir / FileName;
    std::string why;
    switch (OpenFile(s, file, why)) {
        case Outcome::Ok: return;
        case Outcome::Unreadable: Recover(s, file, why); return;
        case Outcome::Denied:
            s.pending.emplace_back(LogLevel::Error, "stored settings: may not use " + file.string() + " (" + why +
                                                        "); left it where it is" + KeepInMemory);
            OpenMemory(s);
            return;
        case Outcome::Failed:
            s.pending.emplace_back(LogLevel::Error,
                                   "stored settings: cannot open " + file.string() + " (" + why + ")" + KeepInMemory);
            OpenMemory(s);
            return;
    }
}

bool WriteUnsaved(SettingsState& s, int waitMs);

void CloseLocked(SettingsState& s) {
    if (!WriteUnsaved(s, CloseWaitMs))
        s.pending.emplace_back(LogLevel::Error, "stored settings: " + s.file.string() +
                                                    " stayed locked by another process; " +
                                                    std::to_string(s.unsaved.size()) + " changes are lost");
    s.unsaved.clear();
    s.clearFirst = false;
    s.busyReported = false;
    CloseDb(s, true);
    s.isOpen = false;
}

// A step failed on the store in use: a broken file is moved aside and replaced, any other failure
// (full disk, lost file) moves the values into memory. Either way the caller retries once.
void HandleFailure(SettingsState& s, int rc) {
    if (s.file.empty()) return;  // already in memory: nothing better to fall back to
    const std::filesystem::path file = s.file;
    const std::string why = OneLine(s.lastError);
    if (IsCorruption(rc)) {
        CloseDb(s, false);
        Recover(s, file, why);
        return;
    }
    s.pending.emplace_back(LogLevel::Error, "stored settings: " + file.string() + " failed (" + why + ")" + KeepInMemory);
    sqlite3* old = s.db;
    FinalizeAll(s.statements);
    OpenMemory(s, old);
    sqlite3_close(old);
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have no data; sqlite would bind that as NULL.
    sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Steps stmt to its end (or its first row, handed to onRow) and makes it ready for the next call.
template <class OnRow>
int Step(SettingsState& s, sqlite3_stmt* stmt, OnRow&& onRow) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        onRow(stmt);
    } else if (rc != SQLITE_DONE) {
        s.lastError = sqlite3_errmsg(s.db);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

int Step(SettingsState& s, sqlite3_stmt* stmt) {
    return Step(s, stmt, [](sqlite3_stmt*) {});
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How long a read waits for another process's lock (rare with write-ahead logging), and a write: never, since
// a write that finds the file locked is kept and written by a later call.

void ReportBusy(SettingsState& s) {
    if (s.busyReported) return;
    s.busyReported = true;
    s.pending.emplace_back(LogLevel::Warning, "stored settings: " + s.file.string() +
                                                  " is locked by another process; changes wait in memory until it is free");
}

// Runs op (which binds and steps statements of s and returns sqlite's code), once more on the
// replacement store when the first try fails. A store locked by another process is no failure: the read
// answers its default and the store stays.
template <class Op>
int Perform(SettingsState& s, Op&& op) {
    if (!s.db) return SQLITE_OK;
    int rc = op();
    if (Succeeded(rc)) return rc;
    if (IsBusy(rc)) {
        ReportBusy(s);
        return rc;
    }
    HandleFailure(s, rc);
    return s.db ? op() : rc;
}

int StepChange(SettingsState& s, std::string_view key, const Setting& change) {
    if (change.deleted) {
        BindText(s.statements.remove, 1, key);
        return Step(s, s.statements.remove);
    }
    sqlite3_stmt* stmt = s.statements.set;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(change.type));
    switch (change.type) {
        case ValueType::Int: sqlite3_bind_int64(stmt, 3, change.whole); break;
        case ValueType::Float: sqlite3_bind_double(stmt, 3, change.real); break;
        case ValueType::String: BindText(stmt, 3, change.text); break;
    }
    return Step(s, stmt);
}

// Writes the kept changes in one transaction, waiting up to waitMs for a lock. True when none is left.
bool WriteUnsaved(SettingsState& s, int waitMs) {
    if (s.unsaved.empty() && !s.clearFirst) return true;
    if (!s.db) return false;
    auto attempt = [&] {
        sqlite3_busy_timeout(s.db, waitMs);
        int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && s.clearFirst) rc = Step(s, s.statements.removeAll);
        for (auto it = s.unsaved.begin(); Succeeded(rc) && it != s.unsaved.end(); ++it) rc = StepChange(s, it->first, it->second.setting());
        if (Succeeded(rc)) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (!Succeeded(rc)) {
            s.lastError = sqlite3_errmsg(s.db);
            if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_busy_timeout(s.db, ReadWaitMs);
        return rc;
    };
    int rc = Perform(s, attempt);
    if (!Succeeded(rc)) return false;
    s.unsaved.clear();
    s.clearFirst = false;
    s.busyReported = false;
    return true;
}

// A set or delete: written at once unless the file is locked, then kept for a later call.
// Only a change that has to be kept copies its key and text: a set in play allocates nothing.
void Change(SettingsState& s, std::string_view key, const Setting& change) {
    if (WriteUnsaved(s, 0)) {
        int rc = Perform(s, [&] {
            sqlite3_busy_timeout(s.db, 0);
            int stepped = StepChange(s, key, change);
            sqlite3_busy_timeout(s.db, ReadWaitMs);
            return stepped;
        });
        if (!IsBusy(rc)) return;
    }
    if (!s.db) return;
    Unsaved kept{change.type, change.deleted, change.whole, change.real, std::string(change.text)};
    auto it = s.unsaved.find(key);
    if (it != s.unsaved.end()) it->second = std::move(kept);
    else s.unsaved.emplace(std::string(key), std::move(kept));
}

// The kept change of key, if any; a kept DeleteAll answers as a deletion of every key.
const Unsaved* FindUnsaved(SettingsState& s, std::string_view key) {
    static const Unsaved gone{ValueType::Int, true, 0, 0, {}};
    auto it = s.unsaved.find(key);
    if (it != s.unsaved.end()) return &it->second;
    return s.clearFirst ? &gone : nullptr;
}

// Holds the store's lock, opening the store first when needed; logs what happened on release.
class Session {
public:
    Session() : s(State()), lock(s.mutex, std::defer_lock) {
        std::filesystem::path dir;
        bool haveDir = false;
        for (;;) {
            lock.lock();
            if (s.isOpen) {
                WriteUnsaved(s, 0);
                return;
            }
            if (haveDir) {
                OpenLocked(s, dir);
                return;
            }
            lock.unlock();
            // Outside the lock: finding the directory may log.
            dir = DataDirectory::Get();
            haveDir = true;
        }
    }

    ~Session() {
        auto messages = std::move(s.pending);
        s.pending.clear();
        lock.unlock();
        for (auto& [level, text] : messages) Log::Write(level, text);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SettingsState& s;

private:
    std::unique_lock<std::mutex> lock;
};

template <class Read>
void ReadValue(SettingsState& s, std::string_view key, ValueType type, Read&& read) {
    Perform(s, [&] {
        sqlite3_stmt* stmt = s.statements.get;
        BindText(stmt, 1, key);
        return Step(s, stmt, [&](sqlite3_stmt* row) {
            if (sqlite3_column_int(row, 0) == static_cast<int>(type)) read(row);
        });
    });
}

}  // namespace

void StoredSettings::Open() {
    // The directory first and outside the lock: finding it may log.
    OpenAt(DataDirectory::Get());
}

void StoredSettings::OpenAt(const std::filesystem::path& dir) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        CloseLocked(s);
        OpenLocked(s, dir);
    }
    // Logs what the open found, outside the lock.
    Session session;
}

void StoredSettings::Close() {
    auto& s = State();
    std::vector<std::pair<LogLevel, std::string>> messages;
    {
        std::lock_guard lock(s.mutex);
        CloseLocked(s);
        messages = std::move(s.pending);
        s.pending.clear();
    }
    for (auto& [level, text] : messages) Log::Write(level, text);
}

std::filesystem::path StoredSettings::FilePath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.file;
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    Session session;
    int result = defaultValue;
    if (const Unsaved* kept = FindUnsaved(session.s, key))
        return !kept->deleted && kept->type == ValueType::Int ? static_cast<int>(kept->whole) : defaultValue;
    ReadValue(session.s, key, ValueType::Int, [&](sqlite3_stmt* row) {
        result = static_cast<int>(sqlite3_column_int64(row, 1));
    });
    return result;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Session session;
    Setting change;
    change.whole = value;
    Change(session.s, key, change);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    Session session;
    float result = defaultValue;
    if (const Unsaved* kept = FindUnsaved(session.s, key))
        return !kept->deleted && kept->type == ValueType::Float ? static_cast<float>(kept->real) : defaultValue;
    ReadValue(session.s, key, ValueType::Float, [&](sqlite3_stmt* row) {
        // sqlite keeps a NaN as NULL.
        result = sqlite3_column_type(row, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                             : static_cast<float>(sqlite3_column_double(row, 1));
    });
    return result;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Session session;
    Setting change;
    change.type = ValueType::Float;
    change.real = value;
    Change(session.s, key, change);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    Session session;
    std::string result(defaultValue);
    if (const Unsaved* kept = FindUnsaved(session.s, key))
        return !kept->deleted && kept->type == ValueType::String ? kept->text : result;
    ReadValue(session.s, key, ValueType::String, [&](sqlite3_stmt* row) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 1));
        result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    });
    return result;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Session session;
    Setting change;
    change.type = ValueType::String;
    change.text = value;
    Change(session.s, key, change);
}

bool StoredSettings::HasKey(std::string_view key) {
    Session session;
    auto& s = session.s;
    if (const Unsaved* kept = FindUnsaved(s, key)) return !kept->deleted;
    bool found = false;
    Perform(s, [&] {
        BindText(s.statements.has, 1, key);
        return Step(s, s.statements.has, [&](sqlite3_stmt*) { found = true; });
    });
    return found;
}

void StoredSettings::DeleteKey(std::string_view key) {
    Session session;
    Setting change;
    change.deleted = true;
    Change(session.s, key, change);
}

void StoredSettings::DeleteAll() {
    Session session;
    auto& s = session.s;
    if (!s.db) return;
    // Kept as a DeleteAll before any later change, and written at once unless the file is locked.
    s.unsaved.clear();
    s.clearFirst = true;
    WriteUnsaved(s, 0);
}

void StoredSettings::Save() {
    Session session;
    auto& s = session.s;
    if (!s.db || s.file.empty() || s.logPages < SaveFoldPages) return;
    // A busy checkpoint is no failure: the log is folded in on a later save or at close.
    Step(s, s.statements.checkpoint);
}

}  // namespace Engine
