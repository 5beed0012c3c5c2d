/*
 * Turns calls and reports into lines of an outbox file and shows each written record to an
 * observer. Record writes at once and keeps nothing if the write fails, while Accept stores the
 * report in mQueue, adds it to mHeld and, once BeginDelivery has run, sends it through
 * DeliverHeld. mHeld lists the undelivered reports in memory, and the constructor refills it from
 * the queue.
 */
#include "sdk/delivery/ServiceLink.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "engine/log/Log.h"

namespace sdk {

std::string ServiceLink::BesideOutbox(const std::string& outboxPath, std::string_view fileName) {
    return (std::filesystem::path(outboxPath).parent_path() / std::string(fileName)).string();
}

ServiceLink::ServiceLink(std::string service, std::string outboxPath, std::string queuePath, Observer observer)
    : mService(std::move(service)), mOutbox(outboxPath), mQueue(mService), mObserver(std::move(observer)) {
    std::vector<ReportQueue::Report> left;
    // What the outbox already holds reached the service, even when the process died before the queue
    // could forget it.
    mQueue.Open(queuePath, MaxHeld, OutboxWriter::LastSequence(outboxPath), left);
    std::size_t unreadable = 0;
    for (const ReportQueue::Report& stored : left) {
        auto record = ServiceRecord::FromStoredJson(stored.Body);
        if (!record) {
            ++unreadable;
            mQueue.Remove(stored.Seq);
            continue;
        }
        record->Seq = stored.Seq;
        mHeld.push_back(std::move(*record));
    }
    if (unreadable > 0)
        engine::Log::Error("[" + mService + "] " + std::to_string(unreadable) + " stored reports could not be read and are dropped");
    if (!mHeld.empty())
        engine::Log::Info("[" + mService + "] " + std::to_string(mHeld.size()) + " reports kept from an earlier run wait to be sent");
}

ServiceLink::~ServiceLink() {
    if (mHeld.empty()) return;
    engine::Log::Warning("[" + mService + "] " + std::to_string(mHeld.size()) + " reports were never sent" +
                         (mQueue.IsOpen() ? "; they wait in the queue for the next start" : ""));
}

bool ServiceLink::Write(const ServiceRecord& record) {
    mLine = record.ToJsonLine();
    mLine += '\n';
    // A failed append returns false so that DeliverHeld can retry, but an outbox that says it is
    // unavailable counts as written, or held reports would pile up.
    if (!mOutbox.Append(mLine) && !mOutbox.Unavailable()) return false;
    ++mWritten;
    if (!mObserver) return true;
    // The record's append is already done, so an observer's exception must not escape: it would
    // leave mInDelivery set in DeliverHeld and block later deliveries.
    try {
        mObserver(record);
    } catch (const std::exception& e) {
        engine::Log::Error("[" + mService + "] outbox observer failed: " + e.what());
    } catch (...) {
        engine::Log::Error("[" + mService + "] outbox observer failed");
    }
    return true;
}

void ServiceLink::Record(std::string call, std::string name, engine::ParamMap params) {
    ServiceRecord record;
    record.Time = engine::DateTime::UtcNow();
    record.Call = std::move(call);
    record.Name = std::move(name);
    record.Params = std::move(params);
    Write(record);
}

void ServiceLink::Accept(std::string call, std::string name, engine::ParamMap params) {
    ServiceRecord record;
    record.Time = engine::DateTime::UtcNow();
    record.Call = std::move(call);
    record.Name = std::move(name);
    record.Params = std::move(params);
    std::int64_t dropped = 0;
    record.Seq = mQueue.Add(record.ToStoredJson(), &dropped);
    // Add gives the number of the entry it dropped; the front is compared because DeliverHeld may
    // already have taken that record out. With 1 to 1000 held, adding 1001 and dropping 1 leaves 2
    // to 1001.
    if (dropped > 0 && !mHeld.empty() && mHeld.front().Seq == dropped) mHeld.pop_front();
    mHeld.push_back(std::move(record));
    if (!mQueue.IsOpen() && mHeld.size() > MaxHeld) mHeld.pop_front();
    if (mHeld.size() >= MaxHeld && !mWarnedOverflow) {
        mWarnedOverflow = true;
        engine::Log::Warning("[" + mService + "] " + std::to_string(MaxHeld) + " reports wait; the oldest are dropped");
    }
    if (mDelivering) DeliverHeld();
}

void ServiceLink::BeginDelivery() {
    mDelivering = true;
    DeliverHeld();
}

void ServiceLink::DeliverHeld() {
    // An observer that reports again is served by the loop already running.
    if (mInDelivery) return;
    mInDelivery = true;
    // Oldest first; a write that fails keeps the rest for the next report.
    while (!mHeld.empty()) {
        // Taken out before the write, since the observer may call Accept, which can pop the front
        // of mHeld.
        const ServiceRecord record = std::move(mHeld.front());
        mHeld.pop_front();
        if (!Write(record)) {
            mHeld.push_front(record);
            break;
        }
        // The queue forgets a report only after its write; if the process dies in between, the
        // constructor settles it from the outbox's last number.
        if (record.Seq > 0) mQueue.RemoveThrough(record.Seq);
    }
    mInDelivery = false;
}

}  // namespace sdk
