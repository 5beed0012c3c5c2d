#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/IBackActionHandler.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace brenlow::game {
class GamePlayController;
}

namespace brenlow::debug {

class DebugDisableOptionsPanel;

/// The debug panel of development builds: its opener shows the level entry (filled with the current
/// level), the jump button plays the level typed there, and two more buttons open the ad mediation's
/// debugger and the interface-hiding panel. Whenever it is enabled it starts closed. The back action
/// closes the hiding panel, then the level entry.
class DebugPanel : public engine::Behaviour, public ui::IBackActionHandler {
public:
    /// Opens the level entry (named "DebugBtn").
    engine::Ref<engine::Button> DebugBtn;
    /// Opens the ad mediation's debugging screen.
    engine::Ref<engine::Button> adDebugBtn;
    /// Opens the interface-hiding panel.
    engine::Ref<engine::Button> DisableOptionsBtn;
    /// Jumps to the level in the entry (named "RestartBtn").
    engine::Ref<engine::Button> restartBtn;
    /// The level entry's panel.
    engine::Ref<engine::GameObject> setLevelPanelGO;
    /// The level number's field (named "InputField").
    engine::Ref<engine::InputField> inputField;
    /// The play controller whose level is ended for the jump.
    engine::Ref<game::GamePlayController> gamePlayController;
    /// The interface-hiding panel.
    engine::Ref<DebugDisableOptionsPanel> disableOptionsPanel;

    /// The level an entry asks for: its whole-number value, 1 for anything below 2; none (with the
    /// one-line reason in `why`) when it is not a whole number or lies past the last level.
    static std::optional<int> ParseLevel(const std::string& entry, std::string& why);

    /// Shows the level entry with the current level in it.
    void OpenLevelEntry();
    /// Jumps to the level in the entry by ending the level being played; an empty entry does nothing,
    /// one that is not a level number, or a jump while no level is played, is refused with one line.
    void JumpToEnteredLevel();

    bool OnBackAction() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CloseLevelEntry();
    void OpenAdDebugger();
    void OpenOptions();
    void OnSubmit(const std::string& text);

    engine::EventConnection mDebugClick, mRestartClick, mAdDebugClick, mOptionsClick, mSubmit;
};

}  // namespace brenlow::debug
