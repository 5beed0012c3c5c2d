#pragma once

namespace engine {

/// Severity of a log line, in the order the game's own reports use.
enum class LogType { Info = 0, Warning = 1, Error = 2, Exception = 3 };

/// Short lower-case label of a log level ("info", "warning", "error", "exception").
const char* LogTypeName(LogType type);

}  // namespace engine
