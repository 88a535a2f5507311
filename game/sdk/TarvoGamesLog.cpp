#include "game/sdk/TarvoGamesLog.h"

#include <cstddef>
#include <mutex>

#include "engine/core/Log.h"

namespace TarvoGames {

namespace {

// Writes one message with the stack-trace capture of its own level (a trace for errors only), then puts back
// the setting it found, so the SDK's messages leave the rest of the log as they found it. The engine traces
// nothing but errors, so only theirs needs setting.
void Write(Engine::LogLevel level, std::string_view message) {
    if (level != Engine::LogLevel::Error) {
        Engine::Log::Write(level, message);
        return;
    }
    // One SDK message at a time, so two threads cannot restore each other's setting.
    static std::mutex writing;
    std::lock_guard lock(writing);
    bool found = Engine::Log::StackTraceOnError();
    Engine::Log::SetStackTraceOnError(true);
    Engine::Log::Write(level, message);
    Engine::Log::SetStackTraceOnError(found);
}

}  // namespace

void TarvoGamesLog::Debug(std::string_view message) {
    if (debugEnabled) Write(Engine::LogLevel::Info, message);
}

void TarvoGamesLog::Warning(std::string_view message) { Write(Engine::LogLevel::Warning, message); }

void TarvoGamesLog::Error(std::string_view message) { Write(Engine::LogLevel::Error, message); }

void TarvoGamesLog::DebugFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    if (debugEnabled) Debug(Format(format, args));
}

void TarvoGamesLog::WarningFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    Warning(Format(format, args));
}

void TarvoGamesLog::ErrorFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    Error(Format(format, args));
}

std::string TarvoGamesLog::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 32);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') digits = false;
                    else index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace TarvoGames
