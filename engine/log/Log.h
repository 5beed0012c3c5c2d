#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/log/LogType.h"

namespace engine {

/// The engine's log stream: one line per call to standard error, plus any number of listeners.
class Log {
public:
    /// A listener receives the message, a stack trace (may be empty) and the level.
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    /// Writes an information line.
    static void Info(std::string_view message);
    /// Writes a warning line.
    static void Warning(std::string_view message);
    /// Writes an error line.
    static void Error(std::string_view message);
    /// Writes an exception line with an optional stack trace.
    static void Exception(std::string_view message, std::string_view stackTrace = {});
    /// Writes a line of the given level.
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    /// Adds a listener and returns the id that removes it.
    static std::uint64_t AddListener(Listener listener);
    /// Removes a listener by id; unknown ids are ignored.
    static void RemoveListener(std::uint64_t id);

    /// Turns the copy on standard error on or off (tests and benchmarks keep it quiet).
    static void SetConsoleEnabled(bool enabled);
    /// Mirrors every line, with its level, into a file (empty path closes it). False if it cannot be opened.
    static bool SetFileSink(const std::string& path);
    /// Removes every listener, turns the console copy back on and closes the file sink (the engine's reset).
    static void Reset();
    /// Number of lines written since start (for tests).
    static std::uint64_t LineCount();
};

}  // namespace engine
