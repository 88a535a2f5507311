#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/sdk/KeptCall.h"

struct sqlite3;
struct sqlite3_stmt;

namespace TarvoGames {

// One row of the outbox: time in Unix seconds; kind one of progression, design, ad, error, resource, purchase,
// consent, attribution; value and payload (JSON text) may be absent.
struct OutboxRow {
    int64_t id = 0;
    double time = 0;
    std::string kind, name;
    std::optional<double> value;
    std::optional<std::string> payload;
};

// A kept call as the pending table holds it: the kind of back-end it waits for ("mediation", "attribution",
// "analytics") and the call, with the time it was made.
struct PendingRow {
    int64_t id = 0;
    std::string kind;
    KeptCall call;
};

// The SDK's local store, <data dir>/analytics.sqlite (mode 0600): the reports waiting for upload, table
// events(id INTEGER PRIMARY KEY, time REAL, kind TEXT, name TEXT, value REAL, payload TEXT), and the calls
// made before the back-ends existed, table pending(id INTEGER PRIMARY KEY, time REAL, kind TEXT, method TEXT,
// args TEXT), args a JSON array.
//
// A change is on disk when the call that makes it returns, so a report made before the counter that causes
// it is stored survives a kill between the two. The frame never waits for the file: a change that finds it
// locked by another process waits in memory (at most MAX_UNWRITTEN_ROWS) and is retried at the end of every
// frame. A file found damaged or read-only is moved aside as it is, with one error, and a fresh one takes the
// rows; when no file can be written the rows wait in memory for the run. Main thread only.
class AnalyticsOutbox {
public:
    using PayloadValue = KeptCall::Argument;
    // Keys and values of a row's JSON object, in order; empty means no payload.
    using Payload = std::vector<std::pair<std::string, PayloadValue>>;

    static constexpr const char* FileName = "analytics.sqlite";
    // Changes kept in memory at most while nothing can be written; the oldest go first.
    static constexpr int MAX_UNWRITTEN_ROWS = 10000;
    // Kept calls per kind of back-end at most; the oldest go first.
    static constexpr int MAX_PENDING_CALLS = 1000;

    // The process's outbox in the data directory of the moment it is first used; retried at the end of every
    // frame and closed when the engine resets.
    static AnalyticsOutbox& Shared();
    // The shared outbox when it is open or its file exists; nullptr when nothing was ever stored.
    static AnalyticsOutbox* SharedIfAny();
    // Writes and closes the shared outbox; the next Shared() opens it again.
    static void CloseShared();

    explicit AnalyticsOutbox(std::filesystem::path file);
    // Waits up to a second for a lock to write what is left.
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // A report, stamped with SdkClock::ReportTime().
    void Add(std::string_view kind, std::string_view name, std::optional<double> value, const Payload& payload = {});
    // A call for the back-ends of kind, which do not exist yet; call.time says when it was made.
    void AddPending(std::string_view kind, const KeptCall& call);
    // Every kept call of kind, oldest first. They leave the pending table with the next write: inside a Batch
    // that forwards them, in the same transaction as the reports they cause.
    std::vector<KeptCall> TakePending(std::string_view kind);
    // Writes what waits, unless the file is locked; never waits for it.
    void Flush();

    // Changes made while one lives are written together, in one transaction, when the outermost one ends.
    class Batch {
    public:
        explicit Batch(AnalyticsOutbox& outbox);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        AnalyticsOutbox& outbox_;
    };

    // Changes not yet on disk.
    int unwrittenCount() const;
    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }

    // Every row of an outbox file in id order; false with the reason in error. A missing file has no rows.
    // Reading creates no file.
    static bool ReadAll(const std::filesystem::path& file, std::vector<OutboxRow>& rows, std::string& error);
    // Every kept call of an outbox file in id order, likewise.
    static bool ReadPending(const std::filesystem::path& file, std::vector<PendingRow>& rows, std::string& error);
    // {"id":..,"time":..,"kind":..,"name":..,"value":..,"payload":..} with the payload as the JSON it holds.
    static std::string ToJsonLine(const OutboxRow& row);
    // Prints the outbox of dataDir as JSON lines on out; errors go to err. Returns the exit code (0 or 1). A
    // missing directory has an empty outbox; nothing is created.
    static int DumpJsonLines(const std::filesystem::path& dataDir, std::FILE* out, std::FILE* err);

private:
    struct Change;
    struct Statements;
    enum class Opened { Ok, Busy, Unreadable, ReadOnly, Failed };

    Opened Open(std::string& why);
    void CloseDb();
    bool EnsureOpen();
    // Writes every waiting change in one transaction, waiting up to waitMs for a lock.
    void Write(int waitMs);
    int Apply(const Change& change, bool& droppedPending);
    // One row of the events table, bound from the caller's buffers; an sqlite result code.
    int InsertEvent(double time, std::string_view kind, std::string_view name, std::optional<double> value,
                    const std::string* payload);
    // The file proved damaged or read-only: moves it aside and starts a fresh one. False when it cannot.
    bool Recover(const std::string& problem, const std::string& why);
    void Keep(Change change);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statements* statements_ = nullptr;
    bool failedForGood_ = false;
    int batchDepth_ = 0;
    // Reported once until a write succeeds again.
    bool busyReported_ = false, failureReported_ = false;
    bool dropWarned_ = false, pendingDropWarned_ = false, badPendingWarned_ = false;
    std::vector<Change> unwritten_;
};

}  // namespace TarvoGames
