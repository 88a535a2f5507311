#include "game/sdk/TarvoGamesLog.h"

#include <cstddef>

#include "engine/core/Log.h"

namespace TarvoGames {

void TarvoGamesLog::Debug(std::string_view message) {
    if (debugEnabled) Engine::Log::Info(message);
}

void TarvoGamesLog::Warning(std::string_view message) { Engine::Log::Warning(message); }

void TarvoGamesLog::Error(std::string_view message) {
    // Errors carry a stack trace. The engine's log cannot report its own setting, so it is left on
    // afterwards, as it is once Madrigo has started.
    Engine::Log::SetStackTraceOnError(true);
    Engine::Log::Error(message);
}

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
