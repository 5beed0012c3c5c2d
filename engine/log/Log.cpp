/*
 * Each line is counted, printed to standard error and the file, where these are on, under one
 * mutex, and handed to the listeners after the mutex is released. The listener list is not edited
 * in place: adding, removing and resetting publish a new list, so a dispatch under way keeps
 * walking the snapshot it took. A listener may therefore log or change the list without a
 * deadlock, but one just removed can still receive a line already in dispatch.
 */
#include "engine/log/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/io/Files.h"

namespace engine {

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
    }
    // Only a value outside the four enumerators gets here.
    return "info";
}

namespace {

struct Entry {
    std::uint64_t id;
    Log::Listener fn;
};
using ListenerList = std::vector<Entry>;

struct LogState {
    std::mutex mutex;  // guards writers of the list and the file; dispatch uses a snapshot
    std::shared_ptr<const ListenerList> listeners = std::make_shared<ListenerList>();
    std::uint64_t nextId = 1;
    bool console = true;
    std::FILE* file = nullptr;
    std::atomic<std::uint64_t> lines{0};
};

LogState& State() {
    // Built on first use, so code that logs during static initialization finds it ready.
    static LogState state;
    return state;
}

// A listener that logs would recurse for ever; lines raised while dispatching go to the console only.
thread_local int tDispatchDepth = 0;

}  // namespace

void Log::Info(std::string_view message) { Write(LogType::Info, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& s = State();
    s.lines.fetch_add(1, std::memory_order_relaxed);
    std::shared_ptr<const ListenerList> snapshot;
    {
        std::lock_guard lock(s.mutex);
        if (s.console) {
            // A string_view need not end in a null character, so its length is passed as the
            // precision. The console gets no stack trace; the file and the listeners do.
            std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
        }
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
            if (!stackTrace.empty()) {
                std::fprintf(s.file, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
            }
            // Flushed per line, so what was logged before a crash has already left the process's
            // buffer.
            std::fflush(s.file);
        }
        snapshot = s.listeners;
    }
    // A line logged by a listener has passed the console and file steps above, but stops here
    // instead of calling the listeners again.
    if (tDispatchDepth > 0 || snapshot->empty()) return;
    ++tDispatchDepth;
    const std::string msg(message);
    const std::string trace(stackTrace);
    for (const Entry& e : *snapshot) e.fn(msg, trace, type);
    --tDispatchDepth;
}

std::uint64_t Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    // Ids start at 1 and carry on even after Reset, so an old id cannot remove a newer listener.
    const std::uint64_t id = s.nextId++;
    next->push_back({id, std::move(listener)});
    s.listeners = std::move(next);
    return id;
}

void Log::RemoveListener(std::uint64_t id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    s.listeners = std::move(next);
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

bool Log::SetFileSink(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old sink is closed first, so a failed open leaves no file sink at all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // Opened as a regular file only and never through a link: a FIFO would hold the game, a link
    // would write elsewhere.
    std::string why;
    const int fd = Files::OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, why, 0644);
    if (fd < 0) return false;
    s.file = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
    // here or it leaks.
    if (!s.file) ::close(fd);
    return s.file != nullptr;
}

void Log::Reset() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners = std::make_shared<ListenerList>();
    s.console = true;
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

std::uint64_t Log::LineCount() { return State().lines.load(std::memory_order_relaxed); }

}  // namespace engine
