#pragma once

#include <string>

#include "engine/events/EventSource.h"
#include "sdk/mediation/MediationAdInfo.h"
#include "sdk/mediation/MediationError.h"
#include "sdk/mediation/MediationReward.h"

namespace sdk {

class DesktopMediationSdk;
class RecordingMediationSdk;

/// The callbacks of one ad format, raised by the SDK on the main thread; everybody else subscribes.
class MediationAdCallbacks {
public:
    /// An ad was loaded for an ad unit.
    engine::Event<const MediationAdInfo&>& OnAdLoadedEvent() { return mLoaded; }
    /// A load failed: the ad unit and the error.
    engine::Event<const std::string&, const MediationError&>& OnAdLoadFailedEvent() { return mLoadFailed; }
    /// The ad is on screen.
    engine::Event<const MediationAdInfo&>& OnAdDisplayedEvent() { return mDisplayed; }
    /// The player clicked the ad.
    engine::Event<const MediationAdInfo&>& OnAdClickedEvent() { return mClicked; }
    /// The ad was closed.
    engine::Event<const MediationAdInfo&>& OnAdHiddenEvent() { return mHidden; }
    /// The ad could not be shown.
    engine::Event<const MediationError&, const MediationAdInfo&>& OnAdDisplayFailedEvent() { return mDisplayFailed; }
    /// An impression was paid for (its revenue is in the info).
    engine::Event<const MediationAdInfo&>& OnAdRevenuePaidEvent() { return mRevenuePaid; }
    /// The player earned the reward of a rewarded ad.
    engine::Event<const MediationReward&, const MediationAdInfo&>& OnAdReceivedRewardEvent() { return mReward; }

private:
    friend class DesktopMediationSdk;
    friend class RecordingMediationSdk;

    engine::EventSource<const MediationAdInfo&> mLoaded;
    engine::EventSource<const std::string&, const MediationError&> mLoadFailed;
    engine::EventSource<const MediationAdInfo&> mDisplayed;
    engine::EventSource<const MediationAdInfo&> mClicked;
    engine::EventSource<const MediationAdInfo&> mHidden;
    engine::EventSource<const MediationError&, const MediationAdInfo&> mDisplayFailed;
    engine::EventSource<const MediationAdInfo&> mRevenuePaid;
    engine::EventSource<const MediationReward&, const MediationAdInfo&> mReward;
};

}  // namespace sdk
