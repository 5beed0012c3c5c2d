#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "services/IDownloadProgressView.h"
#include "ui/BaseScreen.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

class CirclePreloader;
class SliderFillImageControl2;

/// Covers level changes: a screen whose indicator (or percent slider) appears only after a delay, so
/// fast loads never show it, and which can hide itself after a while. The downloadable-scene loader
/// shows a download's progress on it.
class PreloaderScreen : public BaseScreen, public services::IDownloadProgressView {
public:
    using Action = BaseScreen::Action;

    /// Seconds before the indicator or slider appears.
    float indicatorShowShowDelay = 1;
    /// The circular indicator.
    engine::Ref<CirclePreloader> preloader;
    /// The percent slider.
    engine::Ref<SliderFillImageControl2> progressSlider;

    /// Builds the preloader (the circular indicator and the percent slider, both hidden) under `canvas`, inactive.
    static PreloaderScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Shows the screen; the indicator appears after `delay` s; hides itself after `hideAfterSecs` s (−1: never).
    void Show(float delay, float hideAfterSecs);
    /// The same with the percent slider (at 0 %) instead of the indicator.
    void ShowProgress(float delay, float hideAfterSecs) override;
    /// Sets the slider to `percent` (0..100).
    void SetProgressValue(int percent) override;
    /// Cancels pending steps, fades the indicator out, then hides the screen; at once when inactive.
    void Hide(Action complete) override;

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }

private:
    void showWith(float delay, float hideAfterSecs, bool withProgress);
    engine::Routine showRoutine(bool withProgress);
    engine::Routine hideRoutine(Action complete);

    float mHideAfterSec = -1;
    int mHideToken = 0;
    bool mIndicatorHidden = true;
};

}  // namespace brenlow::ui
