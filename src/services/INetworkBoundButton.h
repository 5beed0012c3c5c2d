#pragma once

namespace brenlow::services {

/// A button that keeps a count of locks and is usable only while none is held (the booster buttons):
/// the connectivity watch holds one lock on it while the device is offline. Implemented by components.
class INetworkBoundButton {
public:
    virtual ~INetworkBoundButton() = default;
    /// Adds (enable false) or releases (enable true) one lock; the button is usable while it holds none.
    virtual void EnableBtn(bool enable) = 0;
};

}  // namespace brenlow::services
