#pragma once

#include <string>

#include "analytics/adstargeting/FirebaseEvent.h"
#include "analytics/adstargeting/IAnlyticsProvider.h"
#include "engine/core/Behaviour.h"

namespace brenlow::analytics::adstargeting {

/// Sends the ad-targeting events to the remote-analytics SDK. Every event, ad revenue included, waits
/// in one queue shared by the run (safe to fill from any thread) from the moment it is raised; once
/// the SDK is reported usable the provider switches analytics collection on and sends everything in
/// order, and from then on each event at the next frame. When the SDK cannot be used the waiting
/// events are dropped (one line) and later ones are not kept. Nothing runs while the queue is empty.
class FirebaseAnalyticsManager : public engine::Behaviour, public IAnlyticsProvider {
public:
    /// Events kept at most while the SDK is not ready.
    static constexpr std::size_t MaxQueued = 1000;

    /// Events waiting in the shared queue.
    static std::size_t QueuedEvents();
    /// Empties the shared queue (a new process; the engine's reset).
    static void ClearQueue();

    void Init() override;
    void LOG_EVENT_TUTORIAL_END() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_1() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_5() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_10() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_20() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_40() override;
    void LOG_EVENT_ADS_VIEW(int cnt) override;
    void LOG_EVENT_LEVEL_COMPLETED_5() override;
    void LOG_EVENT_LEVEL_COMPLETED_10() override;
    void LOG_EVENT_LEVEL_COMPLETED_20() override;
    void LOG_EVENT_LEVEL_COMPLETED_40() override;
    void LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode, const std::string& adUnitIdentifier,
                              const std::string& networkName, const std::string& countryCode) override;

    /// True once the SDK was reported usable and collection is on.
    bool IsInited() const { return isInited; }
    /// True once the SDK was reported unusable.
    bool Unusable() const { return mUnusable; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Enqueue(FirebaseEvent event);
    static void Send(const FirebaseEvent& event);

    bool isInited = false;
    bool mUnusable = false;
};

}  // namespace brenlow::analytics::adstargeting
