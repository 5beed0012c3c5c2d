#pragma once

namespace brenlow::ui {

/// Something the platform's back action (Android's back, Escape on the desktop) can close: a popup, an
/// open panel. BackActionRouter asks it when it is the thing on top.
class IBackActionHandler {
public:
    virtual ~IBackActionHandler() = default;
    /// Closes what it shows, as its own close control would; false when it has nothing to close now.
    virtual bool OnBackAction() = 0;
};

}  // namespace brenlow::ui
