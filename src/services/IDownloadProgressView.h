#pragma once

#include <functional>

namespace brenlow::services {

/// Where the downloadable-scene loader shows a download's progress (the preloader's percent slider):
/// the interface registers it with DLCLoader::SetProgressView. Implemented by a component.
class IDownloadProgressView {
public:
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    virtual ~IDownloadProgressView() = default;
    /// Shows the view at 0 %; the slider appears after `delay` s; hides itself after `hideAfterSecs` s (−1: never).
    virtual void ShowProgress(float delay, float hideAfterSecs) = 0;
    /// Shows `percent` (0..100).
    virtual void SetProgressValue(int percent) = 0;
    /// Hides the view; `complete` runs once it is gone.
    virtual void Hide(Action complete) = 0;
};

}  // namespace brenlow::services
