#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// The local store of tracked calls waiting for upload: <data dir>/analytics.sqlite, table
// events(id INTEGER PRIMARY KEY, time REAL, kind TEXT, name TEXT, value REAL, payload TEXT). Rows added during
// a frame are written together at its end in one transaction; a flush that returned is on disk. When the file
// cannot be opened the error is logged once and the rows wait in memory for the run. Main thread only.
class AnalyticsOutbox {
public:
    using PayloadValue = std::variant<std::string, double, int64_t, bool>;
    // Keys and values of a row's JSON object, in order; empty means no payload.
    using Payload = std::vector<std::pair<std::string, PayloadValue>>;

    static constexpr const char* FileName = "analytics.sqlite";
    // Rows kept in memory at most while nothing can be written; the oldest go first.
    static constexpr int MAX_UNWRITTEN_ROWS = 10000;

    // The process's outbox in the data directory of the moment it is first used; written at the end of every
    // frame and closed when the engine resets.
    static AnalyticsOutbox& Shared();
    // Writes and closes the shared outbox; the next Shared() opens it again.
    static void CloseShared();

    explicit AnalyticsOutbox(std::filesystem::path file);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // Stamped with the SDK clock's Unix time now.
    void Add(std::string_view kind, std::string_view name, std::optional<double> value, const Payload& payload = {});
    void Flush();
    int unwrittenCount() const { return static_cast<int>(unwritten_.size()); }
    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }

    // Every row of an outbox file in id order; false with the reason in error. A missing file has no rows.
    static bool ReadAll(const std::filesystem::path& file, std::vector<OutboxRow>& rows, std::string& error);
    // {"id":..,"time":..,"kind":..,"name":..,"value":..,"payload":..} with the payload as the JSON it holds.
    static std::string ToJsonLine(const OutboxRow& row);
    // Prints the outbox of dataDir as JSON lines on out; errors go to err. Returns the exit code (0 or 1).
    static int DumpJsonLines(const std::filesystem::path& dataDir, std::FILE* out, std::FILE* err);

private:
    bool Open();
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    bool openFailed_ = false, dropWarned_ = false;
    std::vector<OutboxRow> unwritten_;
};

}  // namespace TarvoGames
