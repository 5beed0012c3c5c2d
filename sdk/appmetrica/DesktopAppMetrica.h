#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sdk/appmetrica/IAppMetrica.h"
#include "sdk/appmetrica/OutboxRecord.h"
#include "sdk/delivery/OutboxWriter.h"
#include "sdk/delivery/ReportQueue.h"

namespace sdk {

/// The analytics SDK on the desktop. Every call becomes a record in a send buffer; a batch is sent
/// (appended to the outbox file, one JSON object a line, and handed to the observer) when the game
/// asks for it, when 7 reports wait, when the oldest waiting record is 90 s old, at pause and when
/// the SDK goes away. Nothing is sent before activation. Like the real SDK, every report is kept in
/// a durable local queue the moment it is accepted (one commit, no wait for the disk), so a report
/// made before the process dies is sent by the next start; the outbox lines carry the report's
/// queue number ("seq"), which lets the next start skip what had already gone out: each report is
/// sent exactly once. The API key is checked for presence and never stored in a record.
class DesktopAppMetrica : public IAppMetrica {
public:
    /// Sees every record as it is sent, in call order (the scenario driver writes them out).
    using Observer = std::function<void(const OutboxRecord& record)>;
    /// A source of seconds for the batch timer.
    using TimeSource = std::function<double()>;

    /// Reports that fill a batch.
    static constexpr int ReportsPerBatch = 7;
    /// Age of the oldest waiting record after which the batch goes.
    static constexpr double BatchSeconds = 90.0;
    /// Records kept while nothing can be sent (and reports in the durable queue); beyond it the
    /// oldest are dropped with a warning.
    static constexpr std::size_t MaxPending = 1000;

    /// Sets (or clears, with an empty function) the in-process observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/appmetrica_outbox.jsonl".
    static std::string DefaultOutboxPath();
    /// The durable queue beside an outbox: "<outbox folder>/appmetrica_queue.sqlite".
    static std::string QueuePathFor(const std::string& outboxPath);

    /// An SDK writing to `outboxPath` (empty: the default path) and keeping its reports in
    /// `queuePath` (empty: beside the outbox); reports left by an earlier process wait at the head of
    /// the buffer. Hooks its batch timer into the frame loop.
    explicit DesktopAppMetrica(std::string outboxPath = {}, std::string queuePath = {});
    /// Sends what is waiting (when activated) and closes the outbox.
    ~DesktopAppMetrica() override;
    DesktopAppMetrica(const DesktopAppMetrica&) = delete;
    DesktopAppMetrica& operator=(const DesktopAppMetrica&) = delete;

    void Activate(const AppMetricaConfig& config) override;
    void ResumeSession() override;
    void PauseSession() override;
    void ReportEvent(const std::string& name, const engine::ParamMap& parameters) override;
    bool ReportError(const std::string& identifier, const std::string& text) override;
    void SendEventsBuffer() override;

    /// Sends the batch when its oldest record has waited BatchSeconds (the frame hook calls this).
    void Update();
    /// Replaces the batch timer's clock (null: real time since start-up).
    void SetTimeSource(TimeSource source);

    /// True after a successful activation.
    bool IsActivated() const { return mActivated; }
    /// Records waiting to be sent.
    std::size_t PendingCount() const { return mPending.size(); }
    /// Batches sent so far (each one disk write).
    std::int64_t SentBatches() const { return mSentBatches; }
    /// The outbox file.
    const std::string& OutboxPath() const { return mOutboxPath; }
    /// True while reports are kept durably.
    bool IsDurable() const { return mQueue.IsOpen(); }
    /// Reports in the durable queue.
    std::size_t QueuedReports() const { return mQueue.Count(); }

private:
    static void FrameHook(void* self);
    double Now() const;
    // Adds a record to the buffer; true when it is a report the durable queue now holds.
    bool Enqueue(OutboxRecord record);
    void DropPendingReport(std::int64_t seq);
    void SendBatch();
    void LoadLeftovers(const std::vector<ReportQueue::Report>& left);

    std::string mOutboxPath;
    OutboxWriter mOutbox;
    ReportQueue mQueue;
    bool mWarnedOverflow = false;
    double mRetryAt = 0;
    bool mActivated = false;
    std::deque<OutboxRecord> mPending;
    int mPendingReports = 0;
    double mOldestPendingAt = 0;
    std::int64_t mSentBatches = 0;
    TimeSource mTimeSource;
    std::string mBatchText;
};

}  // namespace sdk
