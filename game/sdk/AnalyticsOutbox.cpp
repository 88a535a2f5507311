/*
 * Stores analytics events, and calls kept until their back-ends exist, in an sqlite file so that
 * they outlive the process. A change that cannot be written at once waits in unwritten_, in order;
 * Write puts the whole list into one transaction and clears it only after the commit. A damaged or
 * read-only file is moved aside and replaced, a locked one is tried again later, and any other
 * failure to open leaves the run with memory only. The readers at the end work on a file by path,
 * without an outbox object, and do not change its rows.
 */
#include "game/sdk/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DatabaseFile.h"
#include "game/sdk/SdkClock.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

namespace {

// Run on each open as well as at creation, which IF NOT EXISTS makes harmless. An INTEGER PRIMARY
// KEY is sqlite's own row number, so ordering by id gives the order of insertion.
constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time REAL, kind TEXT, name TEXT, value REAL, "
    "payload TEXT);"
    "CREATE TABLE IF NOT EXISTS pending(id INTEGER PRIMARY KEY, time REAL, kind TEXT, method TEXT, args TEXT)";

// How long the end of a run waits for another process's lock before it gives up on what is left.
constexpr int CloseWaitMs = 1000;

// A function-local static is made on first use, so the slot exists whenever another static or a
// hook asks for it. It may be empty: before the first use and after CloseShared.
std::unique_ptr<AnalyticsOutbox>& SharedSlot() {
    static std::unique_ptr<AnalyticsOutbox> slot;
    return slot;
}

std::string PayloadText(const AnalyticsOutbox::Payload& payload) {
    nlohmann::json object = nlohmann::json::object();
    // The key is captured through the alias k, because a C++17 lambda cannot capture a structured
    // binding by its own name.
    for (const auto& [key, value] : payload)
        std::visit([&, &k = key](const auto& v) { object[k] = v; }, value);
    return object.dump();
}

// Text that is not valid UTF-8 gets replacement characters instead of making dump throw, so the
// call is still kept.
std::string ArgumentsText(const std::vector<KeptCall::Argument>& args) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& arg : args) std::visit([&](const auto& v) { array.push_back(v); }, arg);
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads back what ArgumentsText wrote. Integers are tested before numbers in general, since
// is_number holds for both: 3 comes back as int64_t and 3.0 as double. A null, an object or a
// nested array makes the result false, and args may then already hold the elements before it.
bool ParseArguments(const std::string& text, std::vector<KeptCall::Argument>& args) {
    auto array = nlohmann::json::parse(text, nullptr, false);
    if (array.is_discarded() || !array.is_array()) return false;
    for (const auto& v : array) {
        if (v.is_string()) args.emplace_back(v.get<std::string>());
        else if (v.is_boolean()) args.emplace_back(v.get<bool>());
        else if (v.is_number_integer()) args.emplace_back(v.get<int64_t>());
        else if (v.is_number()) args.emplace_back(v.get<double>());
        else return false;
    }
    return true;
}

// sqlite puts the detail of an extended code above the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY. The tests below therefore work for plain and extended codes alike.
int Primary(int rc) { return rc & 0xff; }
bool IsBusy(int rc) { return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB; }
bool IsReadOnly(int rc) { return Primary(rc) == SQLITE_READONLY; }

// The connection's own message says more than the general text for the code, but it describes only
// the latest call on db. Take it before any rollback or close.
std::string Message(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as a taken name.
    return lstat(path.c_str(), &st) == 0;
}

// Moves file and its -wal and -shm companions to the first free "<file>.corrupt", "<file>.corrupt1"...
// name, never over an existing file. Empty on success, else what went wrong.
std::string MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    const std::string source = file.string();
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = source + ".corrupt" + (n == 0 ? std::string() : std::to_string(n));
        // A name is free only if all three files can take it. The -wal file may hold committed
        // rows that the main file lacks, so the three have to stay together under one name.
        if (Exists(candidate) || Exists(candidate + "-wal") || Exists(candidate + "-shm")) continue;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (!Exists(source + suffix)) continue;
            if (std::rename((source + suffix).c_str(), (candidate + suffix).c_str()) != 0)
                return std::string(*suffix ? std::string("its ") + suffix + " file: " : "") + std::strerror(errno);
        }
        aside = candidate;
        return {};
    }
    return "no free name beside it";
}

// A path as an sqlite URI path: everything but plain characters percent-encoded.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    // The bytes are read as unsigned, as isalnum requires and so that %02X gives exactly two
    // digits. A space becomes %20 and a question mark %3F; left as it is, the question mark would
    // end the path and start the URI's parameters.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Opens an outbox file to read it without creating anything: a file without a write-ahead log is read as
// immutable, so sqlite makes no -wal or -shm beside it.
int OpenForReading(const std::filesystem::path& file, sqlite3*& db) {
    // A write-ahead log can hold rows that are not in the main file yet, and an immutable open
    // would ignore it. So a file with a log is opened the ordinary way.
    std::string wal = file.string() + "-wal";
    if (Exists(wal)) return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string uri = "file:" + UriPath(file) + "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

std::string Column(sqlite3_stmt* stmt, int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    // The length is asked for after the text, the order sqlite needs when it has to convert the
    // value. Using it keeps text with zero bytes whole; NULL becomes an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
             : std::string();
}

// Runs select on file and hands each row to onRow; false with the reason in error.
template <typename OnRow>
bool ReadRows(const std::filesystem::path& file, const char* select, std::string& error, OnRow&& onRow) {
    std::error_code ec;
    bool present = std::filesystem::exists(file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    // No file means nothing stored yet: success without any rows.
    if (!present) return true;
    sqlite3* db = nullptr;
    int rc = OpenForReading(file, db);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, select, -1, &stmt, nullptr);
    while (rc == SQLITE_OK) {
        int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        onRow(stmt);
    }
    // The message is fetched while the connection is still open. Finalize and close accept null,
    // so this end serves each failure above, and a failed open can leave a handle that needs
    // closing too.
    if (rc != SQLITE_OK) error = file.string() + ": " + Message(db, rc);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace

// One change waiting to be written.
struct AnalyticsOutbox::Change {
    enum class Type { Event, Pending, Forwarded };
    Type type = Type::Event;
    OutboxRow row;       // Event
    std::string kind;    // Pending, Forwarded
    KeptCall call;       // Pending
    int64_t upToId = 0;  // Forwarded: the pending rows of kind up to this id were handed on
};

struct AnalyticsOutbox::Statements {
    sqlite3_stmt* insertEvent = nullptr;
    sqlite3_stmt* insertPending = nullptr;
    // Keeps the newest ?2 rows of a kind. The inner select skips that many from the newest down
    // and yields the next id: with a limit of 3 and ids 1 to 4 it finds 1, and only that row goes.
    // With 3 rows or fewer it finds nothing, the comparison is with NULL and no row is deleted.
    sqlite3_stmt* trimPending = nullptr;
    sqlite3_stmt* removePending = nullptr;
    sqlite3_stmt* selectPending = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {insertEvent, insertPending, trimPending, removePending, selectPending})
            sqlite3_finalize(s);
    }
    // Stops at the first statement that fails. The rest stay null, which the destructor's
    // sqlite3_finalize accepts, so a half-prepared set can simply be deleted.
    int Prepare(sqlite3* db) {
        struct Entry {
            sqlite3_stmt** stmt;
            const char* sql;
        };
        const Entry entries[] = {
            {&insertEvent, "INSERT INTO events(time, kind, name, value, payload) VALUES(?1, ?2, ?3, ?4, ?5)"},
            {&insertPending, "INSERT INTO pending(time, kind, method, args) VALUES(?1, ?2, ?3, ?4)"},
            {&trimPending,
             "DELETE FROM pending WHERE kind = ?1 AND id <= "
             "(SELECT id FROM pending WHERE kind = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)"},
            {&removePending, "DELETE FROM pending WHERE kind = ?1 AND id <= ?2"},
            {&selectPending, "SELECT id, time, method, args FROM pending WHERE kind = ?1 ORDER BY id"},
        };
        for (const Entry& e : entries) {
            int rc = sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

// The hooks are installed once per process, although the outbox itself can be closed and made
// again. They look into the slot each time instead of holding a pointer, so they act on the
// present outbox, or do nothing if there is none.
AnalyticsOutbox& AnalyticsOutbox::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            SdkScheduler::Install();
            SdkScheduler::AddEndOfFrameHandler([] {
                if (auto& s = SharedSlot()) s->Flush();
            });
            SdkScheduler::AddResetHandler([] { CloseShared(); });
            Engine::Application::AddQuitListener([] {
                if (auto& s = SharedSlot()) s->Flush();
            });
        }
        slot = std::make_unique<AnalyticsOutbox>(Engine::DataDirectory::Get() / FileName);
    }
    return *slot;
}

// Does not create a file just to look: without an open outbox or a file on disk the answer is
// null. A failed check counts as no file.
AnalyticsOutbox* AnalyticsOutbox::SharedIfAny() {
    if (auto& slot = SharedSlot()) return slot.get();
    std::error_code ec;
    if (!std::filesystem::exists(Engine::DataDirectory::Get() / FileName, ec)) return nullptr;
    return &Shared();
}

void AnalyticsOutbox::CloseShared() { SharedSlot().reset(); }

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file) : file_(std::move(file)) {
    unwritten_.reserve(32);
    EnsureOpen();
}

AnalyticsOutbox::~AnalyticsOutbox() {
    batchDepth_ = 0;
    // The last chance for waiting changes, so unlike a write during play this one may wait for a
    // lock.
    Write(CloseWaitMs);
    // After failedForGood_ the log already says that events stay in memory, so the loss is not
    // reported again.
    if (!unwritten_.empty() && !failedForGood_)
        Engine::Log::Error("analytics outbox " + file_.string() + ": " + std::to_string(unwritten_.size()) +
                           " changes could not be written before the end of the run and are lost");
    if (db_) {
        // A sound outbox closes cleanly: the log folds into the main file and the -wal and -shm files go.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    CloseDb();
}

void AnalyticsOutbox::CloseDb() {
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalised ones. Safe to repeat, as both pointers are null afterwards.
    delete statements_;
    statements_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

AnalyticsOutbox::Opened AnalyticsOutbox::Open(std::string& why) {
    // A new outbox is created whole, private (sqlite gives the -wal and -shm files the mode of the main file)
    // and already in write-ahead mode with its tables, at the cost of one sync.
    if (!Exists(file_.string()) && !Engine::DatabaseFile::Create(file_, Schema, why)) return Opened::Failed;
    // One left by an older build is made private too.
    int fd = open(file_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        why = std::strerror(err);
        // A file that is there but may not be written is as good as read-only: it goes aside.
        bool refused = err == EACCES || err == EROFS || err == EPERM;
        return refused && Exists(file_.string()) ? Opened::ReadOnly : Opened::Failed;
    }
    fchmod(fd, 0600);
    // Closed before sqlite opens the file: closing any descriptor of a file drops the POSIX locks
    // the process holds on it, sqlite's included.
    close(fd);

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // Until the file proves sound a close must not write into it: a broken one is moved aside as found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The frame never waits for another process's lock; what finds one waits for a later frame.
        sqlite3_busy_timeout(db_, 0);
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, Schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        statements_ = new Statements;
        rc = statements_->Prepare(db_);
    }
    // sqlite may open a file read-only although writing was asked for, and still report success.
    // This finds it now rather than at the first insert.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) return Opened::Ok;
    // The reason is read first, because CloseDb ends the connection that holds it.
    why = Message(db_, rc);
    CloseDb();
    if (IsBusy(rc)) return Opened::Busy;
    if (IsDamage(rc)) return Opened::Unreadable;
    if (IsReadOnly(rc)) return Opened::ReadOnly;
    return Opened::Failed;
}

// The one gate to the file: true means that db_ and statements_ are both ready. Opening is tried
// on demand, so an outbox that found a lock at start gets its file with a later write, while
// changes collect in unwritten_.
bool AnalyticsOutbox::EnsureOpen() {
    if (db_) return true;
    if (failedForGood_) return false;
    std::string why;
    switch (Open(why)) {
        case Opened::Ok: return true;
        case Opened::Busy: return false;  // tried again with the next write
        case Opened::Unreadable: return Recover("is unreadable", why);
        case Opened::ReadOnly: return Recover("is read-only", why);
        case Opened::Failed: break;
    }
    // Ends further attempts for this object; changes still collect in unwritten_ up to its limit.
    failedForGood_ = true;
    Engine::Log::Error("analytics outbox " + file_.string() + " cannot be opened (" + why +
                       "); events are kept in memory for this run");
    return false;
}

// Moves the file away and opens a new one under the old name. It calls Open and not EnsureOpen, so
// trouble with the new file cannot lead to another recovery: anything but Ok sets failedForGood_.
// One log message covers the whole course, whichever step failed.
bool AnalyticsOutbox::Recover(const std::string& problem, const std::string& why) {
    CloseDb();
    std::string message = "analytics outbox " + file_.string() + " " + problem + "; ";
    std::filesystem::path aside;
    std::string moveError = MoveAside(file_, aside);
    std::string freshWhy;
    bool fresh = moveError.empty() && Open(freshWhy) == Opened::Ok;
    if (!moveError.empty()) message += "could not move it aside (" + moveError + ")";
    else message += "moved it to " + aside.string();
    if (fresh) message += " and started a new one (" + why + ")";
    else {
        if (moveError.empty()) message += " but could not start a new one (" + freshWhy + ")";
        message += "; events are kept in memory for this run (" + why + ")";
        failedForGood_ = true;
    }
    Engine::Log::Error(message);
    return fresh;
}

void AnalyticsOutbox::Keep(Change change) {
    // At the limit the oldest change makes room, whatever its type, so memory stays bounded while
    // the file cannot be written. The warning comes once per outbox.
    if (static_cast<int>(unwritten_.size()) >= MAX_UNWRITTEN_ROWS) {
        unwritten_.erase(unwritten_.begin());
        if (!dropWarned_) {
            dropWarned_ = true;
            Engine::Log::Warning("analytics outbox " + file_.string() + ": more than " +
                                 std::to_string(MAX_UNWRITTEN_ROWS) + " unwritten events; dropping the oldest");
        }
    }
    unwritten_.push_back(std::move(change));
}

void AnalyticsOutbox::Add(std::string_view kind, std::string_view name, std::optional<double> value,
                          const Payload& payload) {
    // Taken once, before any attempt, so a row that has to wait keeps the time of its event.
    double time = SdkClock::ReportTime();
    std::optional<std::string> payloadText;
    if (!payload.empty()) payloadText = PayloadText(payload);
    // With nothing waiting before it the row goes straight in from the caller's text, in a transaction of its
    // own. Anything else (a lock, damage, a batch, older rows) takes the usual path, which keeps the order.
    if (unwritten_.empty() && batchDepth_ == 0 && EnsureOpen() &&
        InsertEvent(time, kind, name, value, payloadText ? &*payloadText : nullptr) == SQLITE_OK) {
        busyReported_ = failureReported_ = false;
        return;
    }
    Change change;
    change.row.time = time;
    change.row.kind = kind;
    change.row.name = name;
    change.row.value = value;
    change.row.payload = std::move(payloadText);
    Keep(std::move(change));
    Flush();
}

int AnalyticsOutbox::InsertEvent(double time, std::string_view kind, std::string_view name,
                                 std::optional<double> value, const std::string* payload) {
    sqlite3_stmt* insert = statements_->insertEvent;
    sqlite3_bind_double(insert, 1, time);
    sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    // A parameter left unbound is stored as NULL, which is how a missing value or payload differs
    // from 0 or empty text. That relies on the bindings being cleared after each run; otherwise
    // the previous event's value would remain.
    if (value) sqlite3_bind_double(insert, 4, *value);
    if (payload) sqlite3_bind_text(insert, 5, payload->data(), static_cast<int>(payload->size()), SQLITE_STATIC);
    int rc = sqlite3_step(insert);
    // The reset makes the statement ready for the next event. Clearing the bindings also drops the
    // pointers to the caller's text, which SQLITE_STATIC did not copy and which need only live
    // until here.
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
}

// With an open file the limit for each kind is applied by trimPending when the row is written.
// Without one, the waiting calls of this kind are counted here and the oldest of them is dropped,
// leaving other kinds and events alone.
void AnalyticsOutbox::AddPending(std::string_view kind, const KeptCall& call) {
    Change change;
    change.type = Change::Type::Pending;
    change.kind = kind;
    change.call = call;
    if (!db_) {
        // Kept in memory only: the limit is kept here.
        int kept = 0;
        for (const Change& c : unwritten_) kept += c.type == Change::Type::Pending && c.kind == kind;
        if (kept >= MAX_PENDING_CALLS) {
            for (auto it = unwritten_.begin(); it != unwritten_.end(); ++it) {
                if (it->type == Change::Type::Pending && it->kind == kind) {
                    unwritten_.erase(it);
                    break;
                }
            }
            if (!pendingDropWarned_) {
                pendingDropWarned_ = true;
                Engine::Log::Warning("[Madrigo] More than " + std::to_string(MAX_PENDING_CALLS) + " calls for the " +
                                     std::string(kind) + " back-ends before they exist; dropping the oldest");
            }
        }
    }
    Keep(std::move(change));
    Flush();
}

// Hands out the kept calls of one kind, those in the file first and then those still in memory,
// which are newer. If the file cannot be opened, only the ones in memory are returned.
std::vector<KeptCall> AnalyticsOutbox::TakePending(std::string_view kind) {
    std::vector<KeptCall> calls;
    int64_t upToId = 0;
    if (EnsureOpen()) {
        sqlite3_stmt* select = statements_->selectPending;
        sqlite3_bind_text(select, 1, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            // Moves on before the arguments are parsed, so a row that cannot be parsed is deleted
            // along with the others instead of turning up again at each launch.
            upToId = sqlite3_column_int64(select, 0);
            KeptCall call;
            call.time = sqlite3_column_double(select, 1);
            call.method = Column(select, 2);
            if (!ParseArguments(Column(select, 3), call.args)) {
                if (!badPendingWarned_) {
                    badPendingWarned_ = true;
                    Engine::Log::Warning("analytics outbox " + file_.string() + ": a kept " + call.method +
                                         " call has arguments that are not a JSON array; it is dropped");
                }
                continue;
            }
            calls.push_back(std::move(call));
        }
        if (rc != SQLITE_DONE) {
            // What could not be read waits for a later launch.
            Engine::Log::Warning("analytics outbox " + file_.string() + ": the kept calls cannot be read (" +
                                 Message(db_, rc) + ")");
            calls.clear();
            upToId = 0;
        }
        // An unreset select would keep its read transaction open, so it ends before the delete
        // below.
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
    }
    // Those that never reached the file go on from memory and are not written any more.
    for (auto it = unwritten_.begin(); it != unwritten_.end();) {
        if (it->type == Change::Type::Pending && it->kind == kind) {
            calls.push_back(std::move(it->call));
            it = unwritten_.erase(it);
        } else {
            ++it;
        }
    }
    // The delete is a change like any other and waits in unwritten_ if the file is locked. It
    // reaches only to the last id read: after rows 4 and 7, a call stored later as 8 stays.
    if (upToId > 0) {
        Change forwarded;
        forwarded.type = Change::Type::Forwarded;
        forwarded.kind = kind;
        forwarded.upToId = upToId;
        Keep(std::move(forwarded));
        Flush();
    }
    return calls;
}

int AnalyticsOutbox::unwrittenCount() const { return static_cast<int>(unwritten_.size()); }

void AnalyticsOutbox::Flush() {
    // Within a batch this does nothing; the end of the outermost batch writes instead.
    if (batchDepth_ == 0) Write(0);
}

// Runs one change inside the transaction that Write has opened and returns an sqlite code. It
// never commits, so a failure at any change lets Write undo those before it as well.
int AnalyticsOutbox::Apply(const Change& change, bool& droppedPending) {
    auto text = [](sqlite3_stmt* stmt, int index, const std::string& s) {
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    };
    auto run = [this](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    };
    Statements& st = *statements_;
    switch (change.type) {
        case Change::Type::Event: {
            const OutboxRow& row = change.row;
            return InsertEvent(row.time, row.kind, row.name, row.value, row.payload ? &*row.payload : nullptr);
        }
        case Change::Type::Pending: {
            // A named local, because the binding only points to the text, which has to live until
            // the statement has run.
            std::string args = ArgumentsText(change.call.args);
            sqlite3_bind_double(st.insertPending, 1, change.call.time);
            text(st.insertPending, 2, change.kind);
            text(st.insertPending, 3, change.call.method);
            text(st.insertPending, 4, args);
            int rc = run(st.insertPending);
            if (rc != SQLITE_OK) return rc;
            text(st.trimPending, 1, change.kind);
            sqlite3_bind_int(st.trimPending, 2, MAX_PENDING_CALLS);
            rc = run(st.trimPending);
            // sqlite3_changes refers to the latest statement, the trim, so a count above 0 means
            // that older calls were dropped.
            if (rc == SQLITE_OK && sqlite3_changes(db_) > 0 && !pendingDropWarned_) droppedPending = true;
            return rc;
        }
        case Change::Type::Forwarded:
            text(st.removePending, 1, change.kind);
            sqlite3_bind_int64(st.removePending, 2, change.upToId);
            return run(st.removePending);
    }
    return SQLITE_MISUSE;
}

// Writes all waiting changes or none. The second attempt exists only for a file that Recover has
// just replaced; success, a lock or any other error returns from within the first.
void AnalyticsOutbox::Write(int waitMs) {
    if (unwritten_.empty() || !EnsureOpen()) return;
    std::string droppedKind;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Set in each attempt, because a recovery brings a new connection with the timeout at 0.
        sqlite3_busy_timeout(db_, waitMs);
        bool dropped = false;
        // IMMEDIATE takes the write lock at the start, so another writer is noticed before any
        // change is applied.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t i = 0; rc == SQLITE_OK && i < unwritten_.size(); ++i) {
            bool droppedHere = false;
            rc = Apply(unwritten_[i], droppedHere);
            if (droppedHere && droppedKind.empty()) droppedKind = unwritten_[i].kind;
            dropped = dropped || droppedHere;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, 0);
        if (rc == SQLITE_OK) {
            unwritten_.clear();
            busyReported_ = failureReported_ = false;
            if (dropped) {
                pendingDropWarned_ = true;
                Engine::Log::Warning("[Madrigo] More than " + std::to_string(MAX_PENDING_CALLS) + " calls for the " +
                                     droppedKind + " back-ends before they exist; dropping the oldest");
            }
            return;
        }
        std::string why = Message(db_, rc);
        // sqlite rolls back by itself on some errors. Autocommit is off only while a transaction
        // is still open, and only then is there something to undo.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (IsBusy(rc)) {
            if (!busyReported_) {
                busyReported_ = true;
                Engine::Log::Warning("analytics outbox " + file_.string() + " is locked by another process; " +
                                     std::to_string(unwritten_.size()) + " changes wait for it");
            }
            return;
        }
        if (IsDamage(rc) || IsReadOnly(rc)) {
            // Once: the fresh outbox takes every waiting change.
            if (attempt == 0 && Recover(IsReadOnly(rc) ? "is read-only" : "is unreadable", why)) continue;
            return;
        }
        // Reported once until a write succeeds, since Flush would otherwise log it again every
        // frame.
        if (!failureReported_) {
            failureReported_ = true;
            Engine::Log::Error("analytics outbox " + file_.string() + ": writing failed (" + why + "); " +
                               std::to_string(unwritten_.size()) + " changes wait in memory");
        }
        return;
    }
}

// Batches can nest: an inner one raises the depth to 2, its end brings it back to 1 without
// writing, and the outer end reaches 0 and flushes. The outbox must outlive its batches.
AnalyticsOutbox::Batch::Batch(AnalyticsOutbox& outbox) : outbox_(outbox) { ++outbox_.batchDepth_; }

AnalyticsOutbox::Batch::~Batch() {
    if (--outbox_.batchDepth_ == 0) outbox_.Flush();
}

bool AnalyticsOutbox::ReadAll(const std::filesystem::path& file, std::vector<OutboxRow>& rows, std::string& error) {
    return ReadRows(file, "SELECT id, time, kind, name, value, payload FROM events ORDER BY id", error,
                    [&](sqlite3_stmt* select) {
                        OutboxRow row;
                        row.id = sqlite3_column_int64(select, 0);
                        row.time = sqlite3_column_double(select, 1);
                        row.kind = Column(select, 2);
                        row.name = Column(select, 3);
                        // A stored NULL leaves the optional empty, so a missing value is not read
                        // as 0, nor a missing payload as empty text.
                        if (sqlite3_column_type(select, 4) != SQLITE_NULL) row.value = sqlite3_column_double(select, 4);
                        if (sqlite3_column_type(select, 5) != SQLITE_NULL) row.payload = Column(select, 5);
                        rows.push_back(std::move(row));
                    });
}

bool AnalyticsOutbox::ReadPending(const std::filesystem::path& file, std::vector<PendingRow>& rows,
                                  std::string& error) {
    return ReadRows(file, "SELECT id, time, kind, method, args FROM pending ORDER BY id", error,
                    [&](sqlite3_stmt* select) {
                        PendingRow row;
                        row.id = sqlite3_column_int64(select, 0);
                        row.call.time = sqlite3_column_double(select, 1);
                        row.kind = Column(select, 2);
                        row.call.method = Column(select, 3);
                        ParseArguments(Column(select, 4), row.call.args);
                        rows.push_back(std::move(row));
                    });
}

std::string AnalyticsOutbox::ToJsonLine(const OutboxRow& row) {
    // An ordered object keeps the keys in the order they are set here; the plain json type would
    // sort them.
    nlohmann::ordered_json line;
    line["id"] = row.id;
    line["time"] = row.time;
    line["kind"] = row.kind;
    line["name"] = row.name;
    line["value"] = row.value ? nlohmann::ordered_json(*row.value) : nlohmann::ordered_json(nullptr);
    if (!row.payload) {
        line["payload"] = nullptr;
    } else {
        auto parsed = nlohmann::ordered_json::parse(*row.payload, nullptr, false);
        // Valid JSON goes in as a nested value, so a payload of {"a":1} is not quoted a second
        // time. Text that does not parse is still shown, as a string.
        line["payload"] = parsed.is_discarded() ? nlohmann::ordered_json(*row.payload) : parsed;
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns 0 or 1 as an exit status. The rows are all read before the first is printed, so a failed
// read leaves out without a partial dump.
int AnalyticsOutbox::DumpJsonLines(const std::filesystem::path& dataDir, std::FILE* out, std::FILE* err) {
    if (dataDir.empty()) {
        std::fprintf(err, "whip: no data directory: neither XDG_DATA_HOME nor a home directory is known\n");
        return 1;
    }
    struct stat st;
    const char* problem = nullptr;
    if (stat(dataDir.c_str(), &st) != 0) {
        if (errno == ENOENT) return 0;  // nothing stored yet
        problem = std::strerror(errno);
    } else if (!S_ISDIR(st.st_mode)) {
        problem = "not a directory";
    }
    if (problem) {
        std::fprintf(err, "whip: cannot use the data directory %s (%s)\n", dataDir.c_str(), problem);
        return 1;
    }
    std::vector<OutboxRow> rows;
    std::string error;
    if (!ReadAll(dataDir / FileName, rows, error)) {
        std::fprintf(err, "whip: cannot read the analytics outbox %s\n", error.c_str());
        return 1;
    }
    for (const OutboxRow& row : rows) std::fprintf(out, "%s\n", ToJsonLine(row).c_str());
    std::fflush(out);
    return 0;
}

}  // namespace TarvoGames
