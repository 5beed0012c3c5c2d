#pragma once

namespace brenlow::ads {

/// The touch blocker over the whole screen, as the rewarded-ad wait switches it (the interface side
/// implements and registers it).
class IScreenBlocker {
public:
    virtual ~IScreenBlocker() = default;
    /// Swallows every touch (true) or lets them through (false).
    virtual void SetBlocking(bool block) = 0;
};

}  // namespace brenlow::ads
