#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/delivery/OutboxWriter.h"
#include "sdk/delivery/ReportQueue.h"
#include "sdk/delivery/ServiceRecord.h"

namespace sdk {

/// The service end of an SDK stand-in that reports to a service (attribution, the social SDK, remote
/// analytics): every call and callback becomes a line of its outbox file and is shown to its observer.
/// Calls that are no reports (a start, a check) are written at once. A report is kept in the SDK's
/// durable queue the moment it is accepted and is delivered (written with its queue number, then
/// forgotten by the queue) at once while the service can be reached; before that it is held, and
/// BeginDelivery sends what is held, in order. Reports an earlier process accepted and never
/// delivered are held again when the link opens, and the outbox's last queue number keeps a report
/// that did reach the service from going twice.
class ServiceLink {
public:
    /// Sees every record as it is written.
    using Observer = std::function<void(const ServiceRecord& record)>;

    /// Reports held at most (and kept in the queue); beyond it the oldest go, with one warning line.
    static constexpr std::size_t MaxHeld = 1000;

    /// A link named `service` (it starts the log lines: "[AppsFlyer] …") writing to `outboxPath`
    /// and keeping its reports in `queuePath`.
    ServiceLink(std::string service, std::string outboxPath, std::string queuePath, Observer observer);
    /// Closes the outbox and the queue; reports still held wait in the queue for the next start.
    ~ServiceLink();
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    /// Writes a call or callback that is no report.
    void Record(std::string call, std::string name, engine::ParamMap params = {});
    /// Accepts a report: kept durably, then delivered at once while delivering, else held.
    void Accept(std::string call, std::string name, engine::ParamMap params);
    /// From now on reports are delivered at once; what is held goes first, in order.
    void BeginDelivery();

    /// True once BeginDelivery was called.
    bool Delivering() const { return mDelivering; }
    /// Reports accepted and not yet delivered.
    std::size_t HeldCount() const { return mHeld.size(); }
    /// True while reports are kept durably.
    bool IsDurable() const { return mQueue.IsOpen(); }
    /// Reports in the durable queue.
    std::size_t QueuedReports() const { return mQueue.Count(); }
    /// Records written so far in this process.
    std::int64_t Written() const { return mWritten; }
    /// The outbox file.
    const std::string& OutboxPath() const { return mOutbox.Path(); }
    /// "<outbox folder>/<fileName>".
    static std::string BesideOutbox(const std::string& outboxPath, std::string_view fileName);

private:
    // Writes one record; true when it went (or the outbox can never exist and only the observer hears it).
    bool Write(const ServiceRecord& record);
    void DeliverHeld();

    std::string mService;
    OutboxWriter mOutbox;
    ReportQueue mQueue;
    Observer mObserver;
    std::deque<ServiceRecord> mHeld;
    bool mDelivering = false;
    bool mWarnedOverflow = false;
    bool mInDelivery = false;
    std::int64_t mWritten = 0;
    std::string mLine;
};

}  // namespace sdk
