#include "debug/ReporterMessageReceiver.h"

#include <mutex>
#include <vector>

#include "engine/app/Application.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace brenlow::debug {

struct ReporterMessageReceiver::Inbox {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> spare;  // the other buffer, swapped in so neither gives back its capacity
};

std::string ReporterMessageReceiver::LogFilePath() { return engine::Application::PersistentDataPath() + "/" + FileName; }

void ReporterMessageReceiver::clearLogs() {
    const std::string path = LogFilePath();
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

std::size_t ReporterMessageReceiver::Queued() const {
    std::lock_guard lock(logQueue->mutex);
    return logQueue->lines.size();
}

void ReporterMessageReceiver::Awake() {
    logQueue = std::make_shared<Inbox>();
    mListener = engine::Log::AddListener([inbox = logQueue](const std::string& message, const std::string&, engine::LogType) {
        std::lock_guard lock(inbox->mutex);
        inbox->lines.push_back(message);
    });
}

void ReporterMessageReceiver::OnDestroy() {
    engine::Log::RemoveListener(mListener);
    mListener = 0;
}

void ReporterMessageReceiver::Update() {
    std::vector<std::string>& lines = logQueue->spare;
    {
        std::lock_guard lock(logQueue->mutex);
        if (logQueue->lines.empty()) return;
        lines.swap(logQueue->lines);
    }
    mBatch.clear();
    for (const std::string& line : lines) {
        mBatch += line;
        mBatch += '\n';
    }
    lines.clear();
    std::string why;
    if (engine::Files::AppendRegular(LogFilePath(), mBatch, isFirstLog, why)) {
        isFirstLog = false;
        if (mFailureReported) {
            mFailureReported = false;
            engine::Log::Info("[ReporterMessageReceiver] output.log is written again");
        }
        return;
    }
    // This line comes back through the listener; like every line after it, it is dropped while the
    // file stays unwritable, so a failure costs one line and no growing queue.
    if (!mFailureReported) {
        mFailureReported = true;
        engine::Log::Error("[ReporterMessageReceiver] output.log cannot be written (" + why + "); its lines are dropped until it can");
    }
}

}  // namespace brenlow::debug
