#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace brenlow::debug {

/// The file copy of the log in development builds: every log line of this process goes, in order, to
/// "output.log" in the persistent data folder, the lines of one frame in one file access. A file that
/// cannot be written is reported once (and again only after it worked in between); its lines are dropped.
class ReporterMessageReceiver : public engine::Behaviour {
public:
    /// The file's name in the persistent data folder.
    static constexpr const char* FileName = "output.log";
    /// The log file's path.
    static std::string LogFilePath();
    /// Deletes the log file if it exists.
    static void clearLogs();

    /// Lines waiting for the next write.
    std::size_t Queued() const;
    /// True until the first write of this process succeeded (that write empties the file first).
    bool IsFirstLog() const { return isFirstLog; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Inbox;

    // Shared with the log listener, which may run on any thread and outlive this object for a moment.
    std::shared_ptr<Inbox> logQueue;
    std::uint64_t mListener = 0;
    bool isFirstLog = true;
    bool mFailureReported = false;
    std::string mBatch;  // kept to keep its capacity from frame to frame
};

}  // namespace brenlow::debug
