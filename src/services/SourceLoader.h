#pragma once

#include <cstdint>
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
    /// The bounds of one download attempt. A transfer is cut once nothing arrived for `stallSeconds`,
    /// once it ran longer than the larger of `floorSeconds` and the time its size (the announced
    /// length, else `maxBytes`) takes at `minBytesPerSecond`, and once its body is over `maxBytes`.
    struct Limits {
        /// Largest body accepted; 0 for no limit.
        std::uint64_t maxBytes = 0;
        /// Seconds without a byte after which the attempt fails.
        int stallSeconds = 10;
        /// The shortest overall limit, seconds.
        double floorSeconds = 10;
        /// The slowest average accepted once the size is known, bytes per second.
        double minBytesPerSecond = 8 * 1024;
        /// When set (engine::Time::RealtimeSinceStartup seconds), no attempt starts after it and a
        /// running one is cut there, so that all attempts together end in time.
        double deadline = 0;
    };
    /// Checks a downloaded file: "" when it is usable, else one line (the attempt counts as failed).
    using FileCheck = std::function<std::string(const std::string& path)>;
    /// True when the file is in place and passed its check.
    using FileCallback = std::function<void(bool ok)>;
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
    /// LoadData within `limits`.
    void LoadData(const std::string& url, bool tryRepeat, UpdateCallback updateCallback,
                  CompleteCallback completeCallback, Limits limits);
    /// GETs `url` into the file `path` the way LoadData fetches into memory: the body is streamed to a
    /// temporary file beside `path`, renamed onto it only when whole, then `check` (may be empty) runs
    /// on it; a failed check removes the file and counts as a failed attempt. `completeCallback` gets
    /// whether the file is in place.
    void LoadFile(const std::string& url, const std::string& path, bool tryRepeat, Limits limits, FileCheck check,
                  UpdateCallback updateCallback, FileCallback completeCallback);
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
    static engine::Routine loadDataEnumerator(std::string url, int attempts, Limits limits,
                                              UpdateCallback updateCallback, CompleteCallback completeCallback);
    static engine::Routine loadFileEnumerator(std::string url, std::string path, int attempts, Limits limits,
                                              FileCheck check, UpdateCallback updateCallback,
                                              FileCallback completeCallback);
    static engine::Routine loadBundleEnumerator(Source source, std::string url, std::string assetName, int attempts,
                                                AssetCallback callback);
    static void onBundleResult(std::shared_ptr<engine::AssetBundle> bundle, const std::string& url,
                               const std::string& assetName, AssetCallback callback);
    static engine::Routine loadMainAsset(std::shared_ptr<engine::AssetBundle> bundle, std::string url,
                                         std::string assetName, AssetCallback callback);
};

}  // namespace brenlow::services
