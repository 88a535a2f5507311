#include "game/sdk/AnalyticsOutbox.h"

#include <sqlite3.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "game/sdk/SdkClock.h"
#include "game/sdk/SdkScheduler.h"

namespace TarvoGames {

namespace {

constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time REAL, kind TEXT, name TEXT, value REAL, "
    "payload TEXT)";

std::unique_ptr<AnalyticsOutbox>& SharedSlot() {
    static std::unique_ptr<AnalyticsOutbox> slot;
    return slot;
}

std::string PayloadText(const AnalyticsOutbox::Payload& payload) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : payload)
        std::visit([&, &k = key](const auto& v) { object[k] = v; }, value);
    return object.dump();
}

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Message(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

}  // namespace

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

void AnalyticsOutbox::CloseShared() { SharedSlot().reset(); }

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file) : file_(std::move(file)) {
    unwritten_.reserve(32);
    Open();
}

AnalyticsOutbox::~AnalyticsOutbox() {
    Flush();
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

bool AnalyticsOutbox::Open() {
    std::string why;
    auto attempt = [this, &why](int& rc) {
        rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, Schema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "INSERT INTO events(time, kind, name, value, payload) VALUES(?, ?, ?, ?, ?)",
                                    -1, &insert_, nullptr);
        if (rc == SQLITE_OK) return true;
        why = Message(db_, rc);
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
        insert_ = nullptr;
        db_ = nullptr;
        return false;
    };

    int rc = SQLITE_OK;
    if (attempt(rc)) return true;
    if (IsCorruption(rc)) {
        // Keep the unreadable file for inspection and start a fresh outbox beside it.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        for (int i = 1; std::filesystem::exists(aside); ++i) {
            aside = file_;
            aside += ".corrupt" + std::to_string(i);
        }
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file_;
            side += suffix;
            std::filesystem::remove(side, ec);
        }
        Engine::Log::Warning("analytics outbox " + file_.string() + " is unreadable; moved it to " + aside.string() +
                             " and started a new one");
        if (attempt(rc)) return true;
    }
    openFailed_ = true;
    Engine::Log::Error("analytics outbox " + file_.string() + " cannot be opened (" + why +
                       "); events are kept in memory for this run");
    return false;
}

void AnalyticsOutbox::Add(std::string_view kind, std::string_view name, std::optional<double> value,
                          const Payload& payload) {
    OutboxRow row;
    row.time = SdkClock::Current().UnixTime();
    row.kind = kind;
    row.name = name;
    row.value = value;
    if (!payload.empty()) row.payload = PayloadText(payload);
    if (static_cast<int>(unwritten_.size()) >= MAX_UNWRITTEN_ROWS) {
        unwritten_.erase(unwritten_.begin());
        if (!dropWarned_) {
            dropWarned_ = true;
            Engine::Log::Warning("analytics outbox " + file_.string() + ": more than " +
                                 std::to_string(MAX_UNWRITTEN_ROWS) + " unwritten events; dropping the oldest");
        }
    }
    unwritten_.push_back(std::move(row));
}

void AnalyticsOutbox::Flush() {
    if (unwritten_.empty() || !db_) return;
    auto fail = [this](const char* step) {
        Engine::Log::Error("analytics outbox " + file_.string() + ": " + step + " failed (" + sqlite3_errmsg(db_) +
                           "); the events wait for the next frame");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    for (const OutboxRow& row : unwritten_) {
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        sqlite3_bind_double(insert_, 1, row.time);
        sqlite3_bind_text(insert_, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 3, row.name.data(), static_cast<int>(row.name.size()), SQLITE_STATIC);
        if (row.value) sqlite3_bind_double(insert_, 4, *row.value);
        if (row.payload)
            sqlite3_bind_text(insert_, 5, row.payload->data(), static_cast<int>(row.payload->size()), SQLITE_STATIC);
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            sqlite3_reset(insert_);
            return fail("insert");
        }
    }
    sqlite3_reset(insert_);
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    unwritten_.clear();
}

bool AnalyticsOutbox::ReadAll(const std::filesystem::path& file, std::vector<OutboxRow>& rows, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT id, time, kind, name, value, payload FROM events ORDER BY id", -1, &select,
                                nullptr);
    while (rc == SQLITE_OK) {
        int step = sqlite3_step(select);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        OutboxRow row;
        row.id = sqlite3_column_int64(select, 0);
        row.time = sqlite3_column_double(select, 1);
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(select, column);
            return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(select, column)))
                     : std::string();
        };
        row.kind = text(2);
        row.name = text(3);
        if (sqlite3_column_type(select, 4) != SQLITE_NULL) row.value = sqlite3_column_double(select, 4);
        if (sqlite3_column_type(select, 5) != SQLITE_NULL) row.payload = text(5);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_OK) error = file.string() + ": " + Message(db, rc);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

std::string AnalyticsOutbox::ToJsonLine(const OutboxRow& row) {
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
        line["payload"] = parsed.is_discarded() ? nlohmann::ordered_json(*row.payload) : parsed;
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int AnalyticsOutbox::DumpJsonLines(const std::filesystem::path& dataDir, std::FILE* out, std::FILE* err) {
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
