/*
 * Prints messages to standard output, unless echo is off, and then hands them to the listeners.
 * The flags, the id counter and the listener list sit in one state guarded by a mutex. Write
 * prints under the lock but calls listeners after releasing it, so a listener may itself log or
 * add and remove listeners without deadlock.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    bool stackTrace = false;
    bool echo = true;
    int nextId = 1;
    // Replaced, never changed in place: a message holds the list it began with (listeners may come and go
    // while it is handed round, from any thread), and handing one round copies nothing.
    using Listeners = std::vector<std::pair<int, Log::Listener>>;
    std::shared_ptr<const Listeners> listeners = std::make_shared<const Listeners>();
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
    std::shared_ptr<const LogState::Listeners> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            // A string_view need not end in a null, so its length is passed along. Printing under
            // the lock keeps lines from different threads apart.
            std::fprintf(stdout, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
            if (level == LogLevel::Error && s.stackTrace) {
                void* frames[32];
                int n = backtrace(frames, 32);
                char** names = backtrace_symbols(frames, n);
                // Starts at 1 to leave out this function's own frame. The names come as one block,
                // freed once, or as null if they could not be allocated.
                for (int i = 1; names && i < n; ++i) std::fprintf(stdout, "    at %s\n", names[i]);
                std::free(names);
            }
            std::fflush(stdout);
        }
        if (s.listeners->empty()) return;
        // Sharing the pointer keeps this list alive even if AddListener or RemoveListener swaps in
        // another meanwhile.
        listeners = s.listeners;
    }
    for (auto& [id, l] : *listeners) l(level, message);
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
    auto next = std::make_shared<LogState::Listeners>(*s.listeners);
    next->emplace_back(id, std::move(listener));
    s.listeners = std::move(next);
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<LogState::Listeners>(*s.listeners);
    // A message already being handed round uses the old list, so the removed listener can still be
    // called shortly after this returns.
    std::erase_if(*next, [id](auto& p) { return p.first == id; });
    s.listeners = std::move(next);
}

}  // namespace Engine
