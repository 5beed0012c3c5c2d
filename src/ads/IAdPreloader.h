#pragma once

namespace brenlow::ads {

/// A button that starts a rewarded ad and shows the wait for it (the hint button). The rewarded-ad
/// routine calls Lock, HideUI, ShowPreloader when it starts waiting and HidePreloader, ShowUI,
/// Unlock when the wait ends.
class IAdPreloader {
public:
    virtual ~IAdPreloader() = default;
    /// Takes no more presses.
    virtual void Lock() = 0;
    /// Hides the button's own look.
    virtual void HideUI() = 0;
    /// Shows the waiting indicator.
    virtual void ShowPreloader() = 0;
    /// Hides the waiting indicator.
    virtual void HidePreloader() = 0;
    /// Shows the button's own look again.
    virtual void ShowUI() = 0;
    /// Takes presses again.
    virtual void Unlock() = 0;
};

}  // namespace brenlow::ads
