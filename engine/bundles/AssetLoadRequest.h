#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;
class PrefabAsset;

/// Loads a named asset from an open bundle over the next frame; poll IsDone once per frame.
class AssetLoadRequest {
public:
    /// Starts loading `assetName` from `bundle`; it completes at the next frame's network pass.
    static std::shared_ptr<AssetLoadRequest> Start(std::shared_ptr<AssetBundle> bundle, std::string assetName);
    /// Hooks the pending loads into the frame loop.
    static void Install();
    /// Completes every pending load now (the frame loop calls this).
    static void Pump();
    /// Forgets every pending load without completing it (the engine's reset).
    static void DropPending();

    /// True once finished.
    bool IsDone() const { return mDone; }
    /// The loaded asset (null when absent or broken).
    std::shared_ptr<PrefabAsset> Asset() const { return mAsset; }
    /// Every loaded asset; empty when none.
    std::vector<std::shared_ptr<PrefabAsset>> AllAssets() const;

private:
    std::shared_ptr<AssetBundle> mBundle;
    std::string mAssetName;
    std::shared_ptr<PrefabAsset> mAsset;
    bool mDone = false;
};

}  // namespace engine
