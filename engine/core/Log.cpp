#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    bool stackTrace = false;
    bool echo = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        case LogLevel::Plain: return "";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            std::fprintf(stdout, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
            if (level == LogLevel::Error && s.stackTrace) {
                void* frames[32];
                int n = backtrace(frames, 32);
                char** names = backtrace_symbols(frames, n);
                for (int i = 1; names && i < n; ++i) std::fprintf(stdout, "    at %s\n", names[i]);
                std::free(names);
            }
            std::fflush(stdout);
        }
        if (s.listeners.empty()) return;
        listeners = s.listeners;
    }
    for (auto& [id, l] : listeners) l(level, message);
}

void Log::Raw(std::string_view line) { Write(LogLevel::Plain, line); }

void Log::SetStackTraceOnError(bool on) {
    std::lock_guard lock(State().mutex);
    State().stackTrace = on;
}

bool Log::StackTraceOnError() {
    std::lock_guard lock(State().mutex);
    return State().stackTrace;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace Engine
