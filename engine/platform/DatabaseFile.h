#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// Makes a new SQLite store cheaply and safely. Setting up a store in place (write-ahead logging switched on,
// then the tables) costs seven syncs, and a crash half-way leaves a file that reads as damaged. Instead the
// store is built under a temporary name beside it with no syncs, synced once, and linked into place, never over
// an existing file: the file either is there whole or is not there at all.
//
// The link itself is made durable by SQLite, which syncs the directory the first time it syncs the new
// write-ahead log, i.e. with the first commit, before any value has been promised to be on disk.
class DatabaseFile {
public:
    // Creates file (mode 0600) as a write-ahead-logged database holding schema (SQL run in one transaction).
    // True when it was made, or when another process made it first; false with the reason in why.
    static bool Create(const std::filesystem::path& file, const char* schema, std::string& why);
};

}  // namespace Engine
