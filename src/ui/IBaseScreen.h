#pragma once

namespace brenlow::ui {

/// A screen or popup as the screen events hand it out; it has no operations of its own.
class IBaseScreen {
public:
    virtual ~IBaseScreen() = default;
};

}  // namespace brenlow::ui
