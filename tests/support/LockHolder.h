#pragma once
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace Engine::Testing {

// Another process that holds the write lock of an sqlite file until released. Made while this process has no
// connection to the file open: a forked child must not share sqlite's state for it.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                              sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
                          ? 'y'
                          : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char done;
            if (read(release[0], &done, 1) < 0) _exit(2);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 'n';
        holding_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool holding() const { return holding_; }
    void Release() {
        if (child_ <= 0) return;
        char done = 'x';
        if (write(release_, &done, 1) != 1) kill(child_, SIGKILL);
        close(release_);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        holding_ = false;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

}  // namespace Engine::Testing
