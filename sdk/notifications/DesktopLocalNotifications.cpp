/*
 * Accepts notifications, keeps them in memory and in a durable queue, and raises each one when the
 * clock reaches its UTC fire time. Send fills both stores, the end-of-frame hook calls Update to
 * take out what is due, and the constructor refills memory from the queue after a restart. An
 * entry's seq ties its two copies together, so code that removes one must remove the other. After
 * each change to the pending list mNextDue has to be recomputed, because Update relies on it to
 * skip idle frames.
 */
#include "sdk/notifications/DesktopLocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/time/Clock.h"
#include "sdk/appmetrica/ParamJson.h"

namespace sdk {

namespace {

DesktopLocalNotifications::Observer& ObserverSlot() {
    // Never destroyed, so a service that lives as long as the process can still reach it.
    static auto* observer = new DesktopLocalNotifications::Observer();
    return *observer;
}

}  // namespace

void DesktopLocalNotifications::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopLocalNotifications::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/notifications_outbox.jsonl";
}

std::string DesktopLocalNotifications::QueuePathFor(const std::string& outboxPath) {
    // "/data/out/box.jsonl" gives "/data/out/notifications_queue.sqlite"; a bare file name has an
    // empty parent, giving a path relative to the working directory.
    return (std::filesystem::path(outboxPath).parent_path() / "notifications_queue.sqlite").string();
}

DesktopLocalNotifications::DesktopLocalNotifications(NotificationsSettings settings, std::string outboxPath,
                                                     std::string queuePath)
    : mSettings(settings),
      mOutbox(outboxPath.empty() ? DefaultOutboxPath() : std::move(outboxPath)),
      mQueue("Notifications") {
    // The queue path is derived from mOutbox.Path(), since outboxPath may already have been moved
    // from in the initialiser list.
    std::vector<ReportQueue::Report> left;
    // Nothing counts as delivered by the outbox: a pending notification stays until it shows or is cancelled.
    mQueue.Open(queuePath.empty() ? QueuePathFor(mOutbox.Path()) : queuePath, MaxPending, 0, left);
    LoadLeftovers(left);
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, &DesktopLocalNotifications::FrameHook, this);
}

// Must name the same phase, function and pointer as the constructor's AddHook; a hook left behind
// would call into a destroyed object.
DesktopLocalNotifications::~DesktopLocalNotifications() {
    engine::FrameLoop::RemoveHook(engine::FramePhase::EndOfFrame, &DesktopLocalNotifications::FrameHook, this);
}

void DesktopLocalNotifications::FrameHook(void* self) { static_cast<DesktopLocalNotifications*>(self)->Update(); }

// Stores both fire times as ticks, so the UTC moment stays the same even if the time zone changes
// between runs. The seq is left out because the queue supplies it on loading.
std::string DesktopLocalNotifications::ToStored(const Pending& p) {
    const LocalNotification& n = p.notification;
    engine::OrderedJson j{{"id", p.id},
                          {"channel", n.channel},
                          {"title", n.title},
                          {"text", n.text},
                          {"small_icon", n.smallIcon},
                          {"large_icon", n.largeIcon},
                          {"intent", n.intentData},
                          {"fire_local", n.fireTime.Ticks()},
                          {"fire_utc", p.fireUtc}};
    return engine::JsonRecord::Dump(j);
}

// Every field ToStored writes is required, with its type. Making a new field mandatory here would
// therefore discard records stored before it existed.
std::optional<DesktopLocalNotifications::Pending> DesktopLocalNotifications::FromStored(const std::string& body) {
    const std::optional<engine::OrderedJson> j = engine::JsonRecord::Parse(body);
    if (!j || !j->is_object()) return std::nullopt;
    auto text = [&](const char* name, std::string& out) {
        const auto it = j->find(name);
        if (it == j->end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto number = [&](const char* name, std::int64_t& out) {
        const auto it = j->find(name);
        if (it == j->end() || !it->is_number_integer()) return false;
        out = it->get<std::int64_t>();
        return true;
    };
    Pending p;
    std::int64_t local = 0;
    LocalNotification& n = p.notification;
    if (!number("id", p.id) || !text("channel", n.channel) || !text("title", n.title) || !text("text", n.text) ||
        !text("small_icon", n.smallIcon) || !text("large_icon", n.largeIcon) || !text("intent", n.intentData) ||
        !number("fire_local", local) || !number("fire_utc", p.fireUtc) || p.id <= 0)
        return std::nullopt;
    n.fireTime = engine::DateTime(local, engine::DateTimeKind::Local);
    return p;
}

void DesktopLocalNotifications::LoadLeftovers(const std::vector<ReportQueue::Report>& left) {
    std::size_t unreadable = 0;
    for (const ReportQueue::Report& stored : left) {
        std::optional<Pending> p = FromStored(stored.Body);
        if (!p) {
            ++unreadable;
            // Removed from the queue too, or the same record would be reported again at the next
            // start.
            mQueue.Remove(stored.Seq);
            continue;
        }
        p->seq = stored.Seq;
        // Numbering continues above the restored ids: with 4 and 9 left over, the next accepted
        // Send returns 10.
        mLastId = std::max(mLastId, p->id);
        mPending.push_back(std::move(*p));
    }
    if (unreadable > 0)
        engine::Log::Error("[Notifications] " + std::to_string(unreadable) + " stored notifications could not be read and are dropped");
    if (!mPending.empty())
        engine::Log::Info("[Notifications] " + std::to_string(mPending.size()) + " notifications are still pending from an earlier run");
    RecomputeNextDue();
}

void DesktopLocalNotifications::Record(const char* call, const engine::ParamMap& params) {
    std::string line = "{\"time\":";
    ParamJson::AppendString(line, engine::DateTime::UtcNow().ToIsoString());
    line += ",\"call\":";
    ParamJson::AppendString(line, call);
    line += ",\"params\":";
    ParamJson::AppendMap(line, params);
    line += "}\n";
    mOutbox.Append(line);
    // The observer runs after the line is handed to the outbox.
    if (const Observer& observer = ObserverSlot()) observer(call, params);
}

void DesktopLocalNotifications::Describe(engine::ParamMap& params, const Pending& p) {
    const LocalNotification& n = p.notification;
    params.Set("notification", p.id);
    params.Set("channel", n.channel);
    // "id" carries the intent data; the numeric id goes under "notification".
    params.Set("id", n.intentData);
    params.Set("title", n.title);
    params.Set("body", n.text);
    params.Set("fire_local", n.fireTime.ToIsoString());
    params.Set("fire_utc", engine::DateTime(p.fireUtc, engine::DateTimeKind::Utc).ToIsoString());
}

bool DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    engine::ParamMap params;
    params.Set("id", channel.id);
    params.Set("name", channel.name);
    params.Set("description", channel.description);
    params.Set("importance", static_cast<std::int64_t>(channel.importance));
    params.Set("granted", mSettings.permission);
    Record("register_channel", params);
    if (!mSettings.permission || channel.id.empty()) return false;
    // Channels live in memory only, so after a restart they must be registered again before Send
    // accepts anything, even though pending notifications come back.
    mChannels.insert(channel.id);
    return true;
}

std::int64_t DesktopLocalNotifications::Send(const LocalNotification& notification) {
    Pending p;
    p.notification = notification;
    // The clock reading is taken as local time whatever kind the caller gave it.
    p.notification.fireTime = notification.fireTime.WithKind(engine::DateTimeKind::Local);
    p.fireUtc = p.notification.fireTime.ToUniversalTime().Ticks();
    const bool accepted = mSettings.permission && mChannels.contains(notification.channel);
    // A refused notification uses up no number and is recorded with id 0.
    p.id = accepted ? ++mLastId : 0;
    engine::ParamMap params;
    Describe(params, p);
    params.Set("accepted", accepted);
    Record("send", params);
    if (!accepted) return 0;
    std::int64_t dropped = 0;
    p.seq = mQueue.Add(ToStored(p), &dropped);
    // The queue may evict a record to make room; its copy in memory has to go as well, or it would
    // still show.
    if (dropped > 0) std::erase_if(mPending, [dropped](const Pending& q) { return q.seq == dropped; });
    mPending.push_back(std::move(p));
    // Also caps entries held in memory only: a 501st pushes out the one at the front, posted
    // earliest.
    if (mPending.size() > MaxPending) {
        if (mPending.front().seq > 0) mQueue.Remove(mPending.front().seq);
        mPending.erase(mPending.begin());
    }
    RecomputeNextDue();
    return mLastId;
}

void DesktopLocalNotifications::CancelAll() {
    engine::ParamMap params;
    // Counts are taken before the lists are cleared. Channels and mLastId survive, so ids are not
    // reused.
    params.Set("pending", static_cast<std::int64_t>(mPending.size()));
    params.Set("shown", static_cast<std::int64_t>(mShown));
    Record("cancel_all", params);
    for (const Pending& p : mPending)
        if (p.seq > 0) mQueue.Remove(p.seq);
    mPending.clear();
    mShown = 0;
    RecomputeNextDue();
}

void DesktopLocalNotifications::RecomputeNextDue() {
    mNextDue = 0;
    for (const Pending& p : mPending)
        if (mNextDue == 0 || p.fireUtc < mNextDue) mNextDue = p.fireUtc;
}

void DesktopLocalNotifications::Update() {
    // The empty test is needed because mNextDue is 0 with nothing pending, which any current time
    // would pass.
    if (mPending.empty() || engine::Clock::UtcNowTicks() < mNextDue) return;
    const std::int64_t now = engine::Clock::UtcNowTicks();
    // Those due, in the order they were due (ties in posting order).
    std::vector<Pending> due;
    // Due entries are moved out before any handler runs, so a handler may call Send or CancelAll
    // without disturbing this iteration.
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (it->fireUtc <= now) {
            due.push_back(std::move(*it));
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    // Posted as A 12:05, B 12:00, C 12:05, they show as B, A, C.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.fireUtc < b.fireUtc; });
    RecomputeNextDue();
    for (const Pending& p : due) {
        // Leaves the queue before the event is raised, so a crash in a handler does not bring it
        // back at the next start.
        if (p.seq > 0) mQueue.Remove(p.seq);
        ++mShown;
        engine::ParamMap params;
        Describe(params, p);
        Record("fired", params);
        mReceived.Invoke(p.notification);
    }
}

// The constant exists for its initialiser, which registers a reset that clears the observer.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
