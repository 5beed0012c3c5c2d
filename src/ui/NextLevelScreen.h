#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The panel with the next-level button after a solved level. The button is locked while the panel
/// fades in and after the first tap.
class NextLevelScreen : public engine::Behaviour {
public:
    /// The next button.
    engine::Ref<engine::Button> btn;

    /// Builds the card over the bottom panel with the "NextButton" under `canvas` (the screen manager
    /// puts it away when it wakes).
    static NextLevelScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Fades the panel in over 0.5 s; `onBtnClick` runs on the first tap after the fade.
    void ShowPanel(std::function<void()> onBtnClick);
    /// Deactivates the panel at once.
    void HidePanel();

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override;

private:
    void onClick();
    void kill();
    engine::CanvasGroup* group();

    engine::Ref<engine::CanvasGroup> mCG;
    engine::TweenRef mSeq;
    std::function<void()> mClickCallback;
    engine::EventConnection mClick;
};

}  // namespace brenlow::ui
