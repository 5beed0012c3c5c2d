#pragma once

#include <deque>
#include <string>

#include "analytics/adstargeting/FacebookEvent.h"
#include "analytics/adstargeting/IAnlyticsProvider.h"
#include "engine/core/Behaviour.h"

namespace brenlow::analytics::adstargeting {

/// Sends the ad-targeting events to the social SDK. Every event, ad revenue included, waits in the
/// provider's queue from the moment it is raised; once Init has been called the provider looks each
/// frame, while something waits, whether the SDK is initialised (it may finish starting later), and
/// then sends everything in order. Nothing runs while the queue is empty. At most MaxQueued events
/// wait; beyond that the oldest go, with one warning line.
class FacebookAnalyticsProvider : public engine::Behaviour, public IAnlyticsProvider {
public:
    /// Events kept at most while the SDK is not initialised.
    static constexpr std::size_t MaxQueued = 1000;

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

    /// True once the SDK was found initialised.
    bool Inited() const { return inited; }
    /// Events waiting.
    std::size_t Queued() const { return queueEvents.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Enqueue(FacebookEvent event);
    static void Send(const FacebookEvent& event);

    bool inited = false;
    bool mInitCalled = false;
    bool mWarnedFull = false;
    std::deque<FacebookEvent> queueEvents;
};

}  // namespace brenlow::analytics::adstargeting
