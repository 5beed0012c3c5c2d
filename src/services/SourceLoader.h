#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"

namespace engine {
class AssetBundle;
class PrefabAsset;
}  // namespace engine

namespace brenlow::services {

/// Downloads raw files with retries and opens level bundles from the package or the download folder,
/// handing out the scene's template object. Create one for a load and drop it: the work runs on the
/// detached routine runner and outlives the loader; loads share no state.
class SourceLoader {
public:
    /// Download progress from 0 to 1.
    using UpdateCallback = std::function<void(float progress)>;
    /// The downloaded bytes, or null when every attempt failed. The bytes are released when the
    /// callback returns: copy or move what you keep inside the call.
    using CompleteCallback = std::function<void(std::string* data)>;
    /// The loaded template (the caller instantiates Root()), or null.
    using AssetCallback = std::function<void(std::shared_ptr<engine::PrefabAsset> asset)>;

    /// Attempts of a bundle open when retries are asked for.
    int repeatTryCnt = 3;

    /// GETs `url` (three attempts if `tryRepeat`, else one; 1 s apart, and 1 s after the last failure
    /// before null is reported). Progress is reported every frame, and 1 before the completion.
    /// Either callback may be empty.
    void LoadData(const std::string& url, bool tryRepeat, UpdateCallback updateCallback,
                  CompleteCallback completeCallback);
    /// Opens the shipped bundle GetLocalPathBundles() + `url` ("scenes/" + scene name in lower case)
    /// and hands out its asset `assetName`; null when it cannot be opened or a name is unsafe.
    void LoadAssetBundleFromLocalStreamingAssets(const std::string& url, const std::string& assetName,
                                                 bool onErrorRepeatLoad, AssetCallback callback);
    /// The same for the downloaded bundle GetDLCPathBundles() + `url`. The file is matched ignoring
    /// case, so a scene downloaded under its catalogue spelling opens by its lower-case name.
    void LoadAssetBundleFromLocalDLC(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                     AssetCallback callback);

private:
    enum class Source { StreamingAssets, DLC };

    void loadBundle(Source source, const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                    AssetCallback callback);
    static engine::Routine loadDataEnumerator(std::string url, int attempts, UpdateCallback updateCallback,
                                              CompleteCallback completeCallback);
    static engine::Routine loadBundleEnumerator(Source source, std::string url, std::string assetName, int attempts,
                                                AssetCallback callback);
    static void onBundleResult(std::shared_ptr<engine::AssetBundle> bundle, const std::string& url,
                               const std::string& assetName, AssetCallback callback);
    static engine::Routine loadMainAsset(std::shared_ptr<engine::AssetBundle> bundle, std::string url,
                                         std::string assetName, AssetCallback callback);
};

}  // namespace brenlow::services
