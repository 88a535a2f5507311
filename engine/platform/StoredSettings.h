#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Key-value settings that outlive the process, kept in <data directory>/settings.sqlite.
// A key holds one value of one type (int, float or string); setting it with another type replaces
// it, and reading it as another type gives the default. Every set is on disk when it returns, so a
// crash right after it keeps the value. A corrupt store is moved aside and replaced by a fresh one;
// when no store can be opened the values live in memory for the run. Safe to call from any thread.
class StoredSettings {
public:
    // Opens the store in DataDirectory::Get(). Every other call opens it on first use.
    static void Open();
    // Opens the store in dir (which must exist), closing the open one first.
    static void OpenAt(const std::filesystem::path& dir);
    // Closes the store; the next call opens it again, in the data directory of that time.
    static void Close();

    // The file of the open store; empty when closed or when values live in memory only.
    static std::filesystem::path FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Sets are already durable; this folds the write-ahead log into the main file once it has grown long
    // (the close folds the rest).
    static void Save();
};

}  // namespace Engine
