#pragma once

#include <functional>

namespace brenlow::services {

/// The consent popup as the consent manager drives it: the interface registers its popup with
/// GDPRManager::SetConsentPopup. Implemented by a component.
class IConsentPopup {
public:
    virtual ~IConsentPopup() = default;
    /// Makes sure nothing covers the popup once shown (the start-up screen); `done` runs when so.
    virtual void BringToFront(std::function<void()> done) = 0;
    /// Shows the popup; `onHide` runs once with whether the player accepted, when it has hidden.
    virtual void Show(std::function<void(bool accepted)> onHide) = 0;
};

}  // namespace brenlow::services
