#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "services/INetworkBoundButton.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// The hint button of the top panel: shows the hint count in its badge, or the video badge at 0, and
/// is interactable while nothing holds it locked (the connectivity watch holds a lock while offline).
class BoosterHintBtn : public engine::Behaviour, public services::INetworkBoundButton {
public:
    /// The button.
    engine::Ref<engine::Button> btn;
    /// The badge offering a video; shown when the count is 0.
    engine::Ref<engine::GameObject> adsPanel;
    /// The count badge (its label is `countText`); shown when the count is above 0.
    engine::Ref<engine::GameObject> countBadge;
    /// The count's label.
    engine::Ref<engine::Text> countText;

    /// Adds (enable false) or releases (enable true) one lock; interactable while no lock is held.
    void EnableBtn(bool enable) override;
    /// Shows `newCount`: the number above 0, the video badge at 0, neither below.
    void onCountChanged(int newCount);
    /// Outstanding locks.
    int LockCounter() const { return lockCounter; }

protected:
    void Start() override;

private:
    void checkLock();

    int lockCounter = 0;
    engine::EventConnection mCountChanged;
};

}  // namespace brenlow::ui
