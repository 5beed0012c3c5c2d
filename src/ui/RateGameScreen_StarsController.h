#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace brenlow::ui {

/// The rate popup's row of stars: a tap on star i reports i + 1 stars and fills the stars up to it (or
/// empties those after it), one after the other, 0.1 s each; the stars take no taps while they fill.
class RateGameScreen_StarsController : public engine::Behaviour {
public:
    /// Seconds one star takes to fill or empty.
    static constexpr float kStarSeconds = 0.1f;

    /// The star buttons, left to right.
    std::vector<engine::Ref<engine::Button>> starBtns;
    /// Their filled pictures, same order (fill amount 0 = empty, 1 = full).
    std::vector<engine::Ref<engine::Image>> starFillImgs;

    /// Raised with the number of stars tapped (1 to 5), before the fill starts.
    engine::OwnedEvent<RateGameScreen_StarsController, int> On5StarClickedEvent;
    /// Raised when a fill or empty animation starts.
    engine::OwnedEvent<RateGameScreen_StarsController> OnStarAnimStartEvent;
    /// Raised when it has finished.
    engine::OwnedEvent<RateGameScreen_StarsController> OnStarAnimCompleteEvent;

    /// Fills (or empties) the row up to star `n` (0-based); nothing when star n is already the last filled.
    void AnimateTo(int n);
    /// Makes every star button take no taps (true) or take them (false).
    void LockBtns(bool val);
    /// Empties every star at once.
    void ResetAll();
    /// The index of the last star whose fill is above 0, or −1.
    int LastFilled() const;
    /// True while a fill animation runs.
    bool IsAnimating() const { return seq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onStarClick(int index);

    engine::SequenceRef seq;
    std::vector<engine::EventConnection> mClicks;
};

}  // namespace brenlow::ui
