#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
}  // namespace engine

namespace brenlow::ui {

/// Covers the application while the main scene loads and the outside services start: the game's
/// name over a progress bar. It survives the change to the main scene and destroys itself once hidden.
class GamePrestartScreen : public engine::Behaviour {
public:
    /// The live screen, or null once hiding has started or it is gone.
    static GamePrestartScreen* Instance() { return m_instance.Get(); }

    /// Colour given to the background when shown.
    engine::Color BackColor{1, 1, 1, 1};
    /// Fades the whole screen.
    engine::Ref<engine::CanvasGroup> cg;
    /// The background; optional.
    engine::Ref<engine::Image> backImg;
    /// Start-up progress, 0..1.
    engine::Ref<engine::Slider> progressSlider;
    /// The scene loaded on the first frame.
    std::string sceneToLoad = "main";

    /// Shows the screen with an empty bar.
    void Show();
    /// Fades out over 0.5 s, calls back and destroys the screen; later progress calls find no instance.
    void Hide(std::function<void()> complete);
    /// Moves the bar: a lower value at once; else to `curVal` in 0.2 s, then creeping to `nextVal` over 3 s.
    void SetProgressValue(float curVal, float nextVal);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override { killAll(); }
    void OnDestroy() override;

private:
    engine::Routine loadRoutine();
    void killAll();

    static inline engine::Ref<GamePrestartScreen> m_instance;
    engine::SequenceRef mSeq;
    engine::SequenceRef mProgressSeq;
};

}  // namespace brenlow::ui
