#pragma once

#include <functional>

namespace brenlow::services {

/// The download form of the need-load popup, as the downloadable-scene loader drives it: the interface
/// registers its popup with DLCLoader::SetNeedLoadPopup. Implemented by a component.
class INeedLoadPopup {
public:
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    virtual ~INeedLoadPopup() = default;
    /// Shows the popup in its download form; every OK tap calls `okClickCallback`.
    virtual void ShowForDLC(Action okClickCallback) = 0;
    /// Keeps `okClickCallback` for OK and pops the window in again.
    virtual void ShowWindowOnly(Action okClickCallback) = 0;
    /// Shrinks the window away; the dimmer stays.
    virtual void HideWindowOnly(Action complete) = 0;
    /// Hides the whole popup.
    virtual void Hide(Action complete) = 0;
};

}  // namespace brenlow::services
