/*
 * Buffers SDK calls in memory and sends them in batches. Enqueue stamps a record, puts it in the
 * durable queue if it is a report, and adds it to mPending; SendBatch appends the whole buffer to
 * the outbox, then removes its reports from the queue, then calls the observer. The outbox comes
 * before the queue so that a process dying in between leaves the report's number in the outbox,
 * where the next constructor looks for it. mPendingReports must equal the number of reports in
 * mPending, so code that adds or removes one adjusts both.
 */
#include "sdk/appmetrica/DesktopAppMetrica.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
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

// Only the folder counts: "/a/x.jsonl" gives "/a/appmetrica_queue.sqlite", and so does any other
// outbox name in "/a".
std::string DesktopAppMetrica::QueuePathFor(const std::string& outboxPath) {
    const std::filesystem::path outbox(outboxPath);
    return (outbox.parent_path() / "appmetrica_queue.sqlite").string();
}

// Members initialise in declaration order, so mOutboxPath is settled before mOutbox takes it. The
// body reads mOutboxPath because the parameter may have been moved from.
DesktopAppMetrica::DesktopAppMetrica(std::string outboxPath, std::string queuePath)
    : mOutboxPath(outboxPath.empty() ? DefaultOutboxPath() : std::move(outboxPath)),
      mOutbox(mOutboxPath),
      mQueue("AppMetrica") {
    std::vector<ReportQueue::Report> left;
    // What the outbox already holds reached the service, even when the process died before the
    // queue could forget it.
    mQueue.Open(queuePath.empty() ? QueuePathFor(mOutboxPath) : queuePath, MaxPending,
                OutboxWriter::LastSequence(mOutboxPath), left);
    LoadLeftovers(left);
    // The hook keeps `this`, so the object has to stay at its address until the destructor removes
    // the hook.
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, &DesktopAppMetrica::FrameHook, this);
}

void DesktopAppMetrica::LoadLeftovers(const std::vector<ReportQueue::Report>& left) {
    std::size_t unreadable = 0;
    for (const ReportQueue::Report& stored : left) {
        std::string why;
        auto record = OutboxRecord::FromStoredJson(stored.Body, &why);
        if (!record) {
            ++unreadable;
            // Removed from the queue as well, or the same unreadable report would come back at
            // each start.
            mQueue.Remove(stored.Seq);
            continue;
        }
        // The stored text does not carry the number. Without it SendBatch could not tell the queue
        // which reports have gone out.
        record->Seq = stored.Seq;
        mPending.push_back(std::move(*record));
        ++mPendingReports;
    }
    if (unreadable > 0)
        engine::Log::Error("[AppMetrica] " + std::to_string(unreadable) + " stored reports could not be read and are dropped");
    if (!mPending.empty()) {
        // The age counts from this start, not from when the reports were made.
        mOldestPendingAt = Now();
        engine::Log::Info("[AppMetrica] " + std::to_string(mPending.size()) +
                          " reports kept from an earlier run wait to be sent");
    }
}

DesktopAppMetrica::~DesktopAppMetrica() {
    engine::FrameLoop::RemoveHook(engine::FramePhase::EndOfFrame, &DesktopAppMetrica::FrameHook, this);
    if (mActivated) {
        // Cancels any wait after a failed write, so the last batch gets one more try now. If that
        // fails too, the reports held by the queue stay there.
        mRetryAt = 0;
        SendBatch();
    } else if (mPendingReports > 0) {
        engine::Log::Warning("[AppMetrica] " + std::to_string(mPendingReports) + " reports were never sent: the SDK was not activated" +
                             (mQueue.IsOpen() ? "; they wait in the queue for the next start" : ""));
    }
}

void DesktopAppMetrica::FrameHook(void* self) { static_cast<DesktopAppMetrica*>(self)->Update(); }

void DesktopAppMetrica::SetTimeSource(TimeSource source) { mTimeSource = std::move(source); }

// Clock for the batch age and the retry wait only; the time written in a record comes from
// DateTime::UtcNow.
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
    // A size of 1 means the buffer was empty before. Otherwise an older record is already waiting
    // and its age keeps counting.
    if (mPending.size() == 1) mOldestPendingAt = Now();
    mActivated = true;
    // Reports gathered before activation may already fill a batch, and Enqueue never sends by
    // itself.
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

bool DesktopAppMetrica::ReportError(const std::string& identifier, const std::string& text) {
    OutboxRecord record;
    record.Call = "report_error";
    record.Event = identifier;
    record.Params.Set("text", text);
    // Decided by the queue alone, before any sending; the answer stays the same if SendBatch then
    // writes the report out.
    const bool durable = Enqueue(std::move(record));
    if (mPendingReports >= ReportsPerBatch) SendBatch();
    return durable;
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

bool DesktopAppMetrica::Enqueue(OutboxRecord record) {
    record.Time = engine::DateTime::UtcNow();
    // The parameters' JSON is written once, for both the durable queue and the outbox line.
    record.WriteParams();
    if (mPending.empty()) mOldestPendingAt = Now();
    bool durable = false;
    if (record.IsReport()) {
        std::int64_t dropped = 0;
        // When the queue gives up a report to make room, its number comes back in `dropped`, and
        // the same report leaves the buffer so that the two stay in step. A number of 0 or less
        // means this report is held in memory only.
        record.Seq = mQueue.Add(record.ToStoredJson(), &dropped);
        durable = record.Seq > 0;
        if (dropped > 0) DropPendingReport(dropped);
        ++mPendingReports;
    }
    mPending.push_back(std::move(record));
    if (mPending.size() > MaxPending) {
        OutboxRecord& oldest = mPending.front();
        if (oldest.IsReport()) --mPendingReports;
        // A report left in the queue here would return at the next start although it was dropped.
        if (oldest.Seq > 0) mQueue.Remove(oldest.Seq);
        mPending.pop_front();
        if (!mWarnedOverflow) {
            mWarnedOverflow = true;
            engine::Log::Warning("[AppMetrica] send buffer full; the oldest records are dropped");
        }
    }
    return durable;
}

// Queue numbers are positive and calls that are not reports carry 0, so a match is a report and
// the count can go down unchecked. Erasing invalidates the iterator, hence the immediate return. A
// number not found changes nothing.
void DesktopAppMetrica::DropPendingReport(std::int64_t seq) {
    for (auto it = mPending.begin(); it != mPending.end(); ++it) {
        if (it->Seq != seq) continue;
        mPending.erase(it);
        --mPendingReports;
        return;
    }
}

void DesktopAppMetrica::SendBatch() {
    if (!mActivated || mPending.empty()) return;
    // After a failed write the outbox is tried again with the next timed batch, not at every report.
    if (mRetryAt > 0 && Now() < mRetryAt) return;
    mBatchText.clear();
    std::int64_t lastSeq = 0;
    for (const OutboxRecord& record : mPending) {
        mBatchText += record.ToJsonLine();
        mBatchText += '\n';
        // Keeps the highest number in the batch: records with 0, 4, 0, 5 give 5, and
        // RemoveThrough(5) then covers them all. It stays 0 when no record has a number, and the
        // queue is left alone.
        if (record.Seq > lastSeq) lastSeq = record.Seq;
    }
    // An outbox that cannot exist (a folder, a link, a FIFO in its place) leaves the observer as the
    // only receiver; a write that failed keeps the batch for another try.
    if (!mOutbox.Append(mBatchText) && !mOutbox.Unavailable()) {
        // mPending is untouched, so the order and the counts hold for the next try. After a
        // failure at 100 s nothing is written before 190 s, even if a seventh report arrives
        // meanwhile.
        mRetryAt = Now() + BatchSeconds;
        return;
    }
    mRetryAt = 0;
    std::deque<OutboxRecord> batch;
    // The buffer is emptied and the counters reset before the observer runs, so an observer that
    // reports something itself adds to a new buffer and not to the one being walked.
    batch.swap(mPending);
    mPendingReports = 0;
    ++mSentBatches;
    if (lastSeq > 0) mQueue.RemoveThrough(lastSeq);
    const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
    if (!observer) return;
    for (const OutboxRecord& record : batch) {
        // Caught per record, so one failure does not keep the later records from the observer, and
        // nothing escapes when the destructor is the one sending.
        try {
            observer(record);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[AppMetrica] outbox observer failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("[AppMetrica] outbox observer failed");
        }
    }
}

// The engine's reset (tests, tools) drops the observer of outbox calls.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
