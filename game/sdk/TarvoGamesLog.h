#pragma once
#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

namespace TarvoGames {

// The SDK's log, written to the engine's log. Debug lines ("[info] ") only while debugEnabled is set;
// warnings and errors always. Safe to call from any thread.
class TarvoGamesLog {
public:
    static inline std::atomic<bool> debugEnabled{true};

    // The message is written as it is: braces in it are not format items.
    static void Debug(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // format with {0}, {1}... replaced by the arguments in order; an item without an argument stays as written.
    static void DebugFormat(std::string_view format, std::initializer_list<std::string_view> args);
    static void WarningFormat(std::string_view format, std::initializer_list<std::string_view> args);
    static void ErrorFormat(std::string_view format, std::initializer_list<std::string_view> args);

    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
};

}  // namespace TarvoGames
