#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Image;
class Slider;
struct KeyEvent;
}  // namespace engine

namespace brenlow {

/// A bar that drains from full to empty over `decreaseDurationInSecs` and, once at or below
/// `warningValueInPercent`, blinks its warning image without end. It starts when `StartKeyCodeFirst`
/// (and, when set, `StartKeyCodeSecond_Optional`) is held, or when StartAnim is called.
class AnimatedProgressBar : public engine::Behaviour {
public:
    /// The bar (0..1).
    engine::Ref<engine::Slider> progressBar;
    /// The image that blinks when the bar runs low.
    engine::Ref<engine::Image> warningImg;
    /// Seconds to drain (not below 0).
    float decreaseDurationInSecs = 0;
    /// The level in percent at which the warning starts (kept within 0..100; 0 never warns).
    float warningValueInPercent = 20;
    /// The warning image's blink colour.
    engine::Color warningColor{1, 1, 1, 1};
    /// The key that starts the bar (0: none).
    int StartKeyCodeFirst = 0;
    /// A second key held with the first (0: none).
    int StartKeyCodeSecond_Optional = 0;

    /// Raised once, when the bar starts.
    engine::OwnedEvent<AnimatedProgressBar> OnStartedEvent;

    /// Starts draining.
    void StartAnim();
    /// True once started.
    bool IsStarted() const { return mIsStarted; }
    /// True once the warning blinks.
    bool NowWarning() const { return mNowWarning; }

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void onKey(const engine::KeyEvent& key);
    void checkWarning();
    void kill();

    engine::SequenceRef mProgressSeq;
    engine::SequenceRef mWarningSeq;
    bool mIsStarted = false;
    bool mNowWarning = false;
    engine::Color mWarningImgDefColor{1, 1, 1, 1};
    engine::EventConnection mKeys;
};

}  // namespace brenlow
