#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"

namespace engine {

/// One crash report kept from an earlier run.
struct CrashReport {
    /// File name inside the crash report folder (the handle for removing it).
    std::string Name;
    /// When the crash happened (UTC); the file's time when the report does not say.
    DateTime Time;
    /// The whole report: signal, time, process, backtrace.
    std::string Text;
};

/// Writes a small report file when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE,
/// SIGILL, SIGBUS) and lists and removes the reports of earlier runs. The signal handler uses only
/// async-signal-safe calls: the folder is fixed when installing, the report is put together in
/// fixed buffers, and the signal is re-raised with its default action afterwards.
class CrashReporter {
public:
    /// Installs (or re-points) the handlers so reports go into `folder`, creating it. False (with
    /// one error line) if the folder cannot be created or its path is too long.
    static bool Install(const std::string& folder, std::string_view version);
    /// True once Install has succeeded.
    static bool IsInstalled();
    /// Reports found in `folder`, oldest first.
    static std::vector<CrashReport> List(const std::string& folder);
    /// Removes one report by file name; names that are not report names are refused with an error line.
    static bool Remove(const std::string& folder, std::string_view name);
    /// Removes every report in `folder`; returns how many were removed.
    static int RemoveAll(const std::string& folder);
    /// True for a file name the handler writes ("crash_<ticks>_<pid>.txt").
    static bool IsReportName(std::string_view name);
};

}  // namespace engine
