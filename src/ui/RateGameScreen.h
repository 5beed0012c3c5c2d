#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/tween/TweenRef.h"
#include "ui/ClosablePopup.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class ButtonHandleClick;
class RateGameScreen_StarsController;

/// The rate-the-game popup. Show decides by its stored rules whether it really appears (at most three
/// times in the installation, 24 hours apart, in the first session only when the configuration allows,
/// never after a rating). The player picks one to five stars: five lead to the store page, fewer close
/// it for good; the close button ("Close") closes it for now. The callback runs once it is gone, or at
/// once when it does not appear.
class RateGameScreen : public ClosablePopup {
public:
    /// "brenlow_rate_game_dontshow_again": 1 = never again.
    static constexpr const char* kDontShowAgainKey = "brenlow_rate_game_dontshow_again";
    /// "brenlow_rate_game_24hours_check": the last appearance as UTC ticks, decimal text.
    static constexpr const char* kLastShowKey = "brenlow_rate_game_24hours_check";
    /// "brenlow_rate_game_show_count": appearances so far.
    static constexpr const char* kShowCountKey = "brenlow_rate_game_show_count";
    /// Appearances allowed in the life of the installation.
    static constexpr int kMaxShows = 3;

    /// The rate button ("RateButton") with its tap reporter, which reports taps also while the button
    /// takes none.
    engine::Ref<ButtonHandleClick> rateBtn;
    /// The row of stars ("Star1" … "Star5").
    engine::Ref<RateGameScreen_StarsController> starsController;
    /// The hint under the stars, hidden (inactive, scale 0) until the rate button is tapped too early.
    engine::Ref<engine::RectTransform> descrTextRT;

    /// Builds the popup (title, stars, hint, rate button, close button) under `canvas`, inactive.
    static RateGameScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Offers the popup: it appears when its rules allow; `onHideCallback` runs once it is hidden again,
    /// or at once when it does not appear.
    void Show(Action onHideCallback) override;

    /// The stars chosen in this appearance (0: none).
    int StarsIndx() const { return mStarsIndx; }
    /// True when this appearance was closed with the close button.
    bool IsNative() const { return mIsNative; }
    /// The store page a five-star rating opens.
    static std::string StoreAddress();

protected:
    void OnCloseClick() override;
    void OnPopupDestroyed() override;

private:
    bool mayAppear();
    void appear(Action onHideCallback);
    void onRateClick();
    void on5StarClicked(int stars);
    void onStarFillStart();
    void onStarFillComplete();
    void goToStore();
    void close();
    engine::Button* rateButton() const;
    bool hintShown() const;
    void hideHint();

    engine::SequenceRef mDescrSeq;
    int mStarsIndx = 0;
    bool mIsNative = false;
    bool mClosing = false;
    Action mHideCallback;
    engine::EventConnection mRateClick;
    engine::EventConnection mStarClicked;
    engine::EventConnection mFillStart;
    engine::EventConnection mFillComplete;
};

}  // namespace brenlow::ui
