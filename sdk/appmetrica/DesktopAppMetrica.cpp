#include "sdk/appmetrica/DesktopAppMetrica.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace sdk {

namespace {

DesktopAppMetrica::Observer& ObserverSlot() {
    // Never destroyed, so an SDK that lives as long as the process can still reach it.
    static auto* observer = new DesktopAppMetrica::Observer();
    return *observer;
}

}  // namespace

void DesktopAppMetrica::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopAppMetrica::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/appmetrica_outbox.jsonl";
}

DesktopAppMetrica::DesktopAppMetrica(std::string outboxPath)
    : mOutboxPath(outboxPath.empty() ? DefaultOutboxPath() : std::move(outboxPath)) {
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, &DesktopAppMetrica::FrameHook, this);
}

DesktopAppMetrica::~DesktopAppMetrica() {
    engine::FrameLoop::RemoveHook(engine::FramePhase::EndOfFrame, &DesktopAppMetrica::FrameHook, this);
    if (mActivated) {
        SendBatch();
    } else if (mPendingReports > 0) {
        engine::Log::Warning("[AppMetrica] " + std::to_string(mPendingReports) +
                             " reports were never sent: the SDK was not activated");
    }
    if (mOutbox) std::fclose(mOutbox);
}

void DesktopAppMetrica::FrameHook(void* self) { static_cast<DesktopAppMetrica*>(self)->Update(); }

void DesktopAppMetrica::SetTimeSource(TimeSource source) { mTimeSource = std::move(source); }

double DesktopAppMetrica::Now() const {
    return mTimeSource ? mTimeSource() : engine::Time::RealtimeSinceStartup();
}

void DesktopAppMetrica::Activate(const AppMetricaConfig& config) {
    if (mActivated) {
        engine::Log::Warning("[AppMetrica] activate called again; the first activation stays");
        return;
    }
    if (config.ApiKey.empty()) {
        engine::Log::Error("[AppMetrica] activation refused: the API key is empty; reports wait unsent");
        return;
    }
    OutboxRecord record;
    record.Call = "activate";
    record.Params.Set("session_timeout", static_cast<std::int64_t>(config.SessionTimeoutSec));
    record.Params.Set("logs", config.Logs);
    record.Params.Set("first_activation_as_update", config.HandleFirstActivationAsUpdate);
    record.Params.Set("statistics_sending", config.StatisticsSending);
    record.Params.Set("location_tracking", config.LocationTracking);
    // The activation goes to the front: what was reported before it is sent under it.
    record.Time = engine::DateTime::UtcNow();
    mPending.push_front(std::move(record));
    if (mPending.size() == 1) mOldestPendingAt = Now();
    mActivated = true;
    if (mPendingReports >= ReportsPerBatch) SendBatch();
}

void DesktopAppMetrica::ResumeSession() {
    OutboxRecord record;
    record.Call = "resume_session";
    Enqueue(std::move(record));
}

void DesktopAppMetrica::PauseSession() {
    OutboxRecord record;
    record.Call = "pause_session";
    Enqueue(std::move(record));
    SendBatch();
}

void DesktopAppMetrica::ReportEvent(const std::string& name, const engine::ParamMap& parameters) {
    OutboxRecord record;
    record.Call = "report_event";
    record.Event = name;
    record.Params = parameters;
    Enqueue(std::move(record));
    if (mPendingReports >= ReportsPerBatch) SendBatch();
}

void DesktopAppMetrica::ReportError(const std::string& identifier, const std::string& text) {
    OutboxRecord record;
    record.Call = "report_error";
    record.Event = identifier;
    record.Params.Set("text", text);
    Enqueue(std::move(record));
    if (mPendingReports >= ReportsPerBatch) SendBatch();
}

void DesktopAppMetrica::SendEventsBuffer() {
    OutboxRecord record;
    record.Call = "send_events_buffer";
    Enqueue(std::move(record));
    SendBatch();
}

void DesktopAppMetrica::Update() {
    if (!mActivated || mPending.empty()) return;
    if (Now() - mOldestPendingAt >= BatchSeconds) SendBatch();
}

void DesktopAppMetrica::Enqueue(OutboxRecord record) {
    record.Time = engine::DateTime::UtcNow();
    if (mPending.empty()) mOldestPendingAt = Now();
    if (record.IsReport()) ++mPendingReports;
    mPending.push_back(std::move(record));
    if (mPending.size() > MaxPending) {
        if (mPending.front().IsReport()) --mPendingReports;
        mPending.pop_front();
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Log::Warning("[AppMetrica] send buffer full; the oldest records are dropped");
        }
    }
}

bool DesktopAppMetrica::OpenOutbox() {
    if (mOutbox) return true;
    if (mOutboxFailed) return false;
    const std::filesystem::path path(mOutboxPath);
    if (path.has_parent_path()) engine::Files::CreateDirectories(path.parent_path().string());
    mOutbox = std::fopen(mOutboxPath.c_str(), "ab");
    if (!mOutbox) {
        mOutboxFailed = true;
        engine::Log::Error("[AppMetrica] cannot open the outbox " + mOutboxPath + "; records go to the observer only");
        return false;
    }
    return true;
}

void DesktopAppMetrica::SendBatch() {
    if (!mActivated || mPending.empty()) return;
    std::deque<OutboxRecord> batch;
    batch.swap(mPending);
    mPendingReports = 0;
    ++mSentBatches;
    mBatchText.clear();
    for (const OutboxRecord& record : batch) {
        mBatchText += record.ToJsonLine();
        mBatchText += '\n';
    }
    if (OpenOutbox()) {
        // One write per batch; no sync: the file stands for the network, not for stored state.
        if (std::fwrite(mBatchText.data(), 1, mBatchText.size(), mOutbox) != mBatchText.size() ||
            std::fflush(mOutbox) != 0) {
            engine::Log::Error("[AppMetrica] writing the outbox " + mOutboxPath + " failed");
        }
    }
    const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
    if (!observer) return;
    for (const OutboxRecord& record : batch) {
        try {
            observer(record);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[AppMetrica] outbox observer failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("[AppMetrica] outbox observer failed");
        }
    }
}

}  // namespace sdk
