#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/OwnedEvent.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"
#include "ui/IBackActionHandler.h"
#include "ui/IBaseScreen.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace brenlow::ui {

/// Base of every screen and popup: shows and hides itself with a dimmer fade and a window pop, and
/// popups take part in one stack in which a new popup first hides the one it covers. The popup on top
/// of the stack gets the platform's back action (BackActionRouter); a screen does nothing with it
/// unless it says how it closes.
class BaseScreen : public engine::Behaviour, public IBaseScreen, public IBackActionHandler {
public:
    /// Kinds of screen; nothing reads the current one.
    enum class ScreenTypes { StartScreen = 0, Other = 1 };
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    /// Alpha the dimmer reaches when the screen is shown.
    float backFadeValue = 0.68f;
    /// Full-screen dimmer behind the window; optional.
    engine::Ref<engine::Image> backgroundFaderImg;
    /// The window that pops in and out by scaling; optional.
    engine::Ref<engine::RectTransform> windowRt;
    /// True when the screen takes part in the popup stack.
    bool isPopup = false;

    /// Raised with the screen when its show animation starts.
    engine::OwnedEvent<BaseScreen, IBaseScreen*> OnShowStartEvent;
    /// Raised with the screen when its show animation has finished.
    engine::OwnedEvent<BaseScreen, IBaseScreen*> OnShowDoneEvent;
    /// Raised with the screen when its hide animation has finished.
    engine::OwnedEvent<BaseScreen, IBaseScreen*> OnHideEvent;

    /// Shows the whole screen through the popup stack.
    virtual void DoShow(Action complete) { showScreen(std::move(complete)); }
    /// Hides the whole screen, then lets the stack show the popup beneath.
    virtual void DoHide(Action complete) { hideScreen(std::move(complete)); }

    /// The popup stack, last element on top (covered popups stay in it while hidden).
    static const std::vector<engine::Ref<BaseScreen>>& ActivePopups() { return s_ActivePopups; }
    /// Empties the popup stack (a new main scene, tests).
    static void ClearActivePopups() { s_ActivePopups.clear(); }
    /// Forgets the popup stack and the class-wide screen type (EngineModules::ResetAll runs it).
    static void ResetClassState();
    /// The kind of screen set last.
    static ScreenTypes CurrentScreenType() { return s_CurrentScreenType; }
    /// The window's size when the screen was created.
    engine::Vector2 DefWindowSize() const { return defWindowSize; }
    /// True while a show or hide animation runs.
    bool IsAnimating() const { return mShowSeq.IsActive(); }
    /// True from the start of a hide of the whole screen until it has hidden.
    bool IsHiding() const { return mHiding; }
    /// The back action while this popup is on top: nothing by default (false); a popup with a close
    /// control closes as that control would.
    bool OnBackAction() override { return false; }

protected:
    /// Called once when the screen is created, after the base has recorded its window.
    virtual void OnScreenCreated() {}
    /// Sets the current screen type.
    virtual void setScreenType() = 0;
    /// Sets the class-wide screen type.
    static void SetCurrentScreenType(ScreenTypes type) { s_CurrentScreenType = type; }

    /// Shows dimmer and window through the popup stack; `complete` may be empty.
    void showScreen(Action complete);
    /// Hides dimmer and window, deactivates the screen, then shows the popup beneath.
    void hideScreen(Action complete);
    /// Activates the screen and pops its window in; no dimmer, stack or events.
    void showWindowOnly(Action complete);
    /// Pops the window in without activating the screen; no dimmer, stack or events.
    void showPopup(Action complete);
    /// Shrinks the window away; the screen stays active; no dimmer, stack or events.
    void hideWindowOnly(Action complete);
    /// The same as hideWindowOnly.
    void hidePopup(Action complete) { hideWindowOnly(std::move(complete)); }

    /// Called when the screen is destroyed, after its animation was killed.
    virtual void OnScreenDestroyed() {}

    void Awake() final;
    void OnDestroy() final;

private:
    void HideLastActive(Action complete);
    void ShowLastActive();
    void showSteps(Action complete);
    void finishShow(const Action& complete);
    void hideInternal(Action complete, Action afterHideEvent);
    void finishHide(const Action& complete, const Action& afterHideEvent);
    void popWindow(Action complete);

    static inline std::vector<engine::Ref<BaseScreen>> s_ActivePopups;
    static inline ScreenTypes s_CurrentScreenType = ScreenTypes::Other;

    engine::SequenceRef mShowSeq;
    engine::Vector2 defWindowSize{0, 0};
    // Counts show and hide operations, so a show waiting for a covered popup knows it was overtaken.
    std::uint32_t mOpGeneration = 0;
    bool mHiding = false;
};

}  // namespace brenlow::ui
