#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "services/INetworkBoundButton.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// The base of every booster button: a button with a count (shown in its badge, or the video badge at
/// 0) that is usable only while nobody holds it locked. Each holder (the connectivity watch, the level,
/// a rewarded-ad wait) takes and gives back its own locks, so a release by one never frees a lock
/// another still holds. The button registers with the connectivity watch for its whole life.
class BoosterBaseBtn : public engine::Behaviour, public services::INetworkBoundButton {
public:
    /// Who holds a lock on the button.
    enum class LockHolder { Network = 0, Level = 1, RewardedWait = 2 };

    /// The clickable button.
    engine::Ref<engine::Button> btn;
    /// The badge offering a video; shown when the count is 0.
    engine::Ref<engine::GameObject> adsPanel;
    /// The count badge around `countText` (optional); shown with the count.
    engine::Ref<engine::GameObject> countBadge;
    /// The count's label; shown when the count is above 0.
    engine::Ref<engine::Text> countText;

    /// The button's click event (null without a button).
    engine::Event<>* OnClick();
    /// The connectivity watch's lock: takes (false) or gives back (true) one lock of the Network holder.
    void EnableBtn(bool enable) override { EnableBtn(enable, LockHolder::Network); }
    /// Takes (enable false) or gives back (enable true) one lock of `holder`; a holder gives back only
    /// locks it took, so its release of nothing changes nothing. Usable while no holder has a lock.
    void EnableBtn(bool enable, LockHolder holder);
    /// Shows `newCount`: the number above 0, the video badge at 0, neither below.
    void onCountChanged(int newCount);
    /// Locks held by all holders together.
    int LockCounter() const { return lockCounter; }
    /// Locks held by `holder`.
    int LocksHeldBy(LockHolder holder) const { return mLocks[static_cast<std::size_t>(holder)]; }
    /// True while no lock is held.
    bool IsUsable() const { return lockCounter <= 0; }

protected:
    void Start() override;
    void OnDestroy() override;
    /// Makes the button interactable exactly when no lock is held.
    void checkLock();

private:
    std::array<int, 3> mLocks{};
    int lockCounter = 0;
};

}  // namespace brenlow::ui
