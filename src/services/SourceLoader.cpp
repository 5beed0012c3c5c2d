/*
 * Fetches raw data or files over the network and opens asset bundles from disk, retrying failures
 * and reporting through callbacks. The public methods only pick the number of attempts and start a
 * coroutine on the shared runner. Downloads loop over fresh requests until one succeeds, the
 * attempts run out or the deadline passes. A bundle goes through three stages:
 * loadBundleEnumerator opens it, onBundleResult sorts success from failure, and loadMainAsset
 * takes the asset out and unloads the archive. The coroutines are static and own copies of their
 * arguments, so none of them needs the loader object.
 */
#include "services/SourceLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleRequest.h"
#include "engine/bundles/AssetLoadRequest.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/time/Time.h"
#include "game/state/Routiner.h"
#include "services/FileUtils.h"

namespace brenlow::services {

namespace {

// Both waits are in seconds and follow each failed attempt, the last one included.
constexpr double kDataRetryWait = 1.0;
constexpr double kBundleRetryWait = 0.2;
constexpr int kDataAttempts = 3;

// The full address of a bundle attempt. Downloaded files carry the catalogue's spelling of the scene
// name while bundles open by the lower-case name; on a case-sensitive disk the file is matched
// ignoring case, directly inside its own folder.
std::string DLCAddress(const std::string& url) {
    const std::string base = FileUtils::GetDLCPathBundles();
    // Splits at the last slash, which stays with the folder: "scenes/forest" gives "scenes/" and
    // "forest". Without a slash the folder is empty and the whole string is the name.
    const std::size_t slash = url.rfind('/');
    const std::string folder = url.substr(0, slash == std::string::npos ? 0 : slash + 1);
    const std::string name = url.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string found = FileUtils::FindFileIgnoringCase(FileUtils::StripFileScheme(base + folder), name);
    // With no match the requested name is kept, so the open that follows still has a full address
    // to try and to log.
    return base + folder + (found.empty() ? name : found);
}

// Must run on each new request before it is sent. The time left until the deadline is worked out
// afresh here, so later attempts get a shorter timeout.
void ApplyLimits(engine::WebRequest& request, const SourceLoader::Limits& limits) {
    request.SetLowSpeedTimeSeconds(limits.stallSeconds);
    request.SetMaxBytes(limits.maxBytes);
    request.SetTimeLimitFromSize(limits.floorSeconds, limits.minBytesPerSecond);
    if (limits.deadline > 0) {
        const double left = limits.deadline - engine::Time::RealtimeSinceStartup();
        // The timeout takes whole seconds, so the rest is rounded up: 2.3 s left becomes 3. The
        // lower bound of 1 covers a deadline that passes between the loop's check and this line,
        // where the rounded value would be 0 or less.
        request.SetTimeoutSeconds(std::max(1, static_cast<int>(std::ceil(left))));
    }
}

// True when the attempts' common deadline has passed.
bool PastDeadline(const SourceLoader::Limits& limits) {
    return limits.deadline > 0 && engine::Time::RealtimeSinceStartup() >= limits.deadline;
}

// An HTTP failure without a message of its own is described by its status, such as "HTTP 404".
// Call this before the request is reset.
std::string FailureText(const engine::WebRequest& request) {
    std::string error = request.Error();
    if (request.Result() == engine::WebRequestResult::ProtocolError && error.empty())
        error = "HTTP " + std::to_string(request.ResponseCode());
    return error;
}

}  // namespace

void SourceLoader::LoadData(const std::string& url, bool tryRepeat, UpdateCallback updateCallback,
                            CompleteCallback completeCallback) {
    // Default limits still apply: the stall time and the slowest accepted speed are enforced,
    // while size and deadline stay open.
    LoadData(url, tryRepeat, std::move(updateCallback), std::move(completeCallback), Limits{});
}

void SourceLoader::LoadData(const std::string& url, bool tryRepeat, UpdateCallback updateCallback,
                            CompleteCallback completeCallback, Limits limits) {
    game::Routiner::StartRoutine(loadDataEnumerator(url, tryRepeat ? kDataAttempts : 1, limits,
                                                    std::move(updateCallback), std::move(completeCallback)));
}

void SourceLoader::LoadFile(const std::string& url, const std::string& path, bool tryRepeat, Limits limits,
                            FileCheck check, UpdateCallback updateCallback, FileCallback completeCallback) {
    game::Routiner::StartRoutine(loadFileEnumerator(url, path, tryRepeat ? kDataAttempts : 1, limits, std::move(check),
                                                    std::move(updateCallback), std::move(completeCallback)));
}

void SourceLoader::LoadAssetBundleFromLocalStreamingAssets(const std::string& url, const std::string& assetName,
                                                           bool onErrorRepeatLoad, AssetCallback callback) {
    loadBundle(Source::StreamingAssets, url, assetName, onErrorRepeatLoad, std::move(callback));
}

void SourceLoader::LoadAssetBundleFromLocalDLC(const std::string& url, const std::string& assetName,
                                               bool onErrorRepeatLoad, AssetCallback callback) {
    loadBundle(Source::DLC, url, assetName, onErrorRepeatLoad, std::move(callback));
}

void SourceLoader::loadBundle(Source source, const std::string& url, const std::string& assetName,
                              bool onErrorRepeatLoad, AssetCallback callback) {
    // Bundle names come from the catalogue; a name that could leave the bundles folder is refused.
    if (!FileUtils::IsSafeRelativePath(url) || !FileUtils::IsSafeFileName(assetName)) {
        // Both names are cut to 200 characters to keep a malformed catalogue entry from flooding
        // the log.
        engine::Log::Error("[SourceLoader] refused bundle \"" + url.substr(0, 200) + "\" / asset \"" +
                           assetName.substr(0, 200) + "\": names may hold only letters, digits, '_' and '-'");
        // A refusal is reported inside this call, before it returns, so the caller must be ready
        // for its callback by then.
        if (callback) callback(nullptr);
        return;
    }
    // The count is read once, so changing repeatTryCnt later does not affect a load already
    // started. Zero or a negative count still gives one attempt.
    const int attempts = onErrorRepeatLoad ? (repeatTryCnt > 0 ? repeatTryCnt : 1) : 1;
    game::Routiner::StartRoutine(loadBundleEnumerator(source, url, assetName, attempts, std::move(callback)));
}

// Strings, limits and callbacks are taken by value because the coroutine is still running after
// the caller's arguments are gone; references would dangle after the first wait.
engine::Routine SourceLoader::loadDataEnumerator(std::string url, int attempts, Limits limits,
                                                 UpdateCallback updateCallback, CompleteCallback completeCallback) {
    engine::Log::Info("[LoadSources::LoadDataEnumerator] " + url);
    int triesLeft = attempts;
    // The deadline is tested again after each retry wait. If it has already passed on entry, no
    // request is sent and the callback gets null.
    while (triesLeft > 0 && !PastDeadline(limits)) {
        auto request = engine::WebRequest::Get(url);
        ApplyLimits(*request, limits);
        request->SendWebRequest();
        while (!request->IsDone()) {
            if (updateCallback) updateCallback(request->Progress());
            co_await engine::WaitFrame();
        }
        if (request->Succeeded()) {
            if (updateCallback) updateCallback(1.0f);
            // The bytes are taken out before the request is released. The callback then gets a
            // pointer to this local string, which lives until the coroutine ends.
            std::string data = request->Data();
            request.reset();
            if (completeCallback) completeCallback(&data);
            co_return;
        }
        engine::Log::Warning("sourceURL = " + url + "; error = " + FailureText(*request));
        request.reset();
        co_await engine::WaitSeconds(kDataRetryWait);
        --triesLeft;
    }
    if (completeCallback) completeCallback(nullptr);
}

engine::Routine SourceLoader::loadFileEnumerator(std::string url, std::string path, int attempts, Limits limits,
                                                 FileCheck check, UpdateCallback updateCallback,
                                                 FileCallback completeCallback) {
    engine::Log::Info("[LoadSources::LoadDataEnumerator] " + url);
    int triesLeft = attempts;
    while (triesLeft > 0 && !PastDeadline(limits)) {
        auto request = engine::WebRequest::GetToFile(url, path);
        ApplyLimits(*request, limits);
        request->SendWebRequest();
        while (!request->IsDone()) {
            if (updateCallback) updateCallback(request->Progress());
            co_await engine::WaitFrame();
        }
        // One variable carries both kinds of failure, a rejected file or a failed transfer, so
        // both share the logging and retry below. Without a check it stays empty and a finished
        // transfer counts as success.
        std::string error;
        if (request->Succeeded()) {
            if (check) error = check(path);
            if (error.empty()) {
                if (updateCallback) updateCallback(1.0f);
                request.reset();
                if (completeCallback) completeCallback(true);
                co_return;
            }
            // The file is already at its final path when the check rejects it, so it must be
            // deleted or later code could take it for a good download.
            engine::Files::Delete(path);
        } else {
            error = FailureText(*request);
        }
        engine::Log::Warning("sourceURL = " + url + "; error = " + error);
        request.reset();
        co_await engine::WaitSeconds(kDataRetryWait);
        --triesLeft;
    }
    if (completeCallback) completeCallback(false);
}

engine::Routine SourceLoader::loadBundleEnumerator(Source source, std::string url, std::string assetName,
                                                   int attempts, AssetCallback callback) {
    int triesLeft = attempts;
    while (triesLeft > 0) {
        while (!engine::BundleCache::IsReady()) co_await engine::WaitFrame();
        // The address is built anew for each attempt, so a downloaded file that appears between
        // attempts can still be found.
        const std::string fullUrl =
            source == Source::DLC ? DLCAddress(url) : FileUtils::GetLocalPathBundles() + url;
        auto request = engine::AssetBundleRequest::Get(fullUrl);
        while (!request->IsDone()) co_await engine::WaitFrame();
        // Stays null unless the request succeeded, and a successful request that yields no bundle
        // also counts as a failed attempt.
        std::shared_ptr<engine::AssetBundle> bundle;
        if (request->Result() != engine::WebRequestResult::Success)
            engine::Log::Warning("bundle sourceURL = " + fullUrl + "; error = " + request->Error());
        else
            bundle = request->Bundle();
        request.reset();

        const bool success = bundle != nullptr;
        if (success) {
            engine::Log::Info(std::string(source == Source::DLC ? "[Bundle loaded dlc:]" : "[Bundle loaded streamingAssets:]") +
                              fullUrl);
            // The callback is copied, not moved, because the call after the loop also uses it.
            // Asset loading goes on in a routine of its own.
            onBundleResult(std::move(bundle), url, assetName, callback);
        } else if (source == Source::StreamingAssets) {
            engine::Log::Warning("[Bundle not loaded streamingAssets:]" + fullUrl);
        }
        // The number includes the current attempt: the first of three logs 3, the last logs 1.
        engine::Log::Info("!!![LoadBundleResult]" + url + " : success:" + (success ? "True" : "False") +
                          "; tries left:" + std::to_string(triesLeft));
        // Only opening the bundle is retried. One that opens but holds no usable asset ends in a
        // null callback without another attempt.
        if (success) co_return;
        // Three failed attempts therefore add 0.6 s of waiting before null is reported.
        co_await engine::WaitSeconds(kBundleRetryWait);
        --triesLeft;
    }
    // Reached only when all attempts failed; the null bundle makes onBundleResult log the error
    // and report null.
    onBundleResult(nullptr, url, assetName, std::move(callback));
}

void SourceLoader::onBundleResult(std::shared_ptr<engine::AssetBundle> bundle, const std::string& url,
                                  const std::string& assetName, AssetCallback callback) {
    if (!bundle) {
        engine::Log::Error("Error loading asset bundle: " + url);
        if (callback) callback(nullptr);
        return;
    }
    engine::Log::Info("[bundle loaded] " + url);
    bundle->SetName(url);
    game::Routiner::StartRoutine(loadMainAsset(std::move(bundle), url, assetName, std::move(callback)));
}

engine::Routine SourceLoader::loadMainAsset(std::shared_ptr<engine::AssetBundle> bundle, std::string url,
                                            std::string assetName, AssetCallback callback) {
    auto load = engine::AssetLoadRequest::Start(bundle, assetName);
    while (!load->IsDone()) co_await engine::WaitFrame();
    std::shared_ptr<engine::PrefabAsset> asset = load->Asset();
    if (!asset) {
        // When the named asset is missing, the first one in the bundle stands in for it. The error
        // below is therefore logged only when the bundle yields no asset at all.
        const auto all = load->AllAssets();
        if (!all.empty()) asset = all.front();
    }
    // The load request is dropped before the unload, once both lookups that need it are done.
    load.reset();
    // The template outlives the archive: only the bundle's bytes go.
    bundle->Unload(false);
    bundle.reset();
    if (!asset) engine::Log::Error("[SourceLoader] bundle " + url + " holds no asset named " + assetName);
    if (callback) callback(std::move(asset));
}

}  // namespace brenlow::services
