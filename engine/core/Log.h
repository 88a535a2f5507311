#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Plain is a line with a prefix of its own, such as "[log] " or "[event] ".
enum class LogLevel { Info, Warning, Error, Plain };

// The engine's log: "[info] ", "[warning] " and "[error] " lines on standard output.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // A line with its own prefix, such as "[log] " or "[event] ".
    static void Raw(std::string_view line);

    // Errors carry a stack trace of the calling thread when this is on.
    static void SetStackTraceOnError(bool on);
    static bool StackTraceOnError();
    // Turns printing off (tests that only listen); listeners still hear everything.
    static void SetEcho(bool on);

    // Listeners hear every message after it is printed. The id removes it again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace Engine
