#include "engine/platform/DatabaseFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

void RemoveWithCompanions(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

// Builds the store in path, already created and empty. Nothing is synced: the caller syncs the finished file.
bool Build(const std::string& path, const char* schema, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The close folds the log into the file and removes the -wal and -shm files.
    int closed = sqlite3_close(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        why = sqlite3_errstr(closed);
        rc = closed;
    }
    return rc == SQLITE_OK;
}

}  // namespace

bool DatabaseFile::Create(const std::filesystem::path& file, const char* schema, std::string& why) {
    const std::string target = file.string();
    const std::string temporary = target + ".new-" + std::to_string(static_cast<long>(getpid()));
    // A leftover of an earlier process that had this id and was killed while building.
    RemoveWithCompanions(temporary);
    int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = temporary + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, 0600);
    bool built = Build(temporary, schema, why);
    if (built && fdatasync(fd) != 0) {
        why = temporary + ": " + std::strerror(errno);
        built = false;
    }
    close(fd);
    if (!built) {
        RemoveWithCompanions(temporary);
        return false;
    }
    bool placed = link(temporary.c_str(), target.c_str()) == 0;
    int err = placed ? 0 : errno;
    if (!placed && err == EEXIST) {
        placed = true;  // another process made it first; theirs is as good
    } else if (!placed && (err == EPERM || err == EOPNOTSUPP || err == EMLINK)) {
        // A file system without hard links: check, then rename.
        struct stat st;
        if (lstat(target.c_str(), &st) == 0) placed = true;
        else if (rename(temporary.c_str(), target.c_str()) == 0) placed = true;
        else err = errno;
    }
    unlink(temporary.c_str());
    if (!placed) why = target + ": " + std::strerror(err);
    return placed;
}

}  // namespace Engine
