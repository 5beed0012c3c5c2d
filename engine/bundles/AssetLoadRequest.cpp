/*
 * Defers asset loads to a later pass of the frame loop. Start queues a request in a shared pending
 * list, and Pump, hooked into the network phase by Install, loads each queued asset and marks its
 * request done.
 */
#include "engine/bundles/AssetLoadRequest.h"

#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/core/FrameLoop.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<AssetLoadRequest>>& Pending() {
    static std::vector<std::shared_ptr<AssetLoadRequest>> pending;
    return pending;
}
void PumpHook(void*) { AssetLoadRequest::Pump(); }
}  // namespace

std::shared_ptr<AssetLoadRequest> AssetLoadRequest::Start(std::shared_ptr<AssetBundle> bundle, std::string assetName) {
    auto r = std::make_shared<AssetLoadRequest>();
    r->mBundle = std::move(bundle);
    r->mAssetName = std::move(assetName);
    // A null bundle finishes at once with a null asset and is not queued, so Pump can use mBundle
    // unchecked.
    if (!r->mBundle) {
        r->mDone = true;
        return r;
    }
    Pending().push_back(r);
    return r;
}

void AssetLoadRequest::Install() { FrameLoop::AddHook(FramePhase::Network, &PumpHook); }

void AssetLoadRequest::DropPending() { Pending().clear(); }

void AssetLoadRequest::Pump() {
    if (Pending().empty()) return;
    // The list is moved out first, so a Start made during LoadAsset joins the next pass instead of
    // growing the vector being looped over.
    auto batch = std::move(Pending());
    Pending().clear();
    for (auto& r : batch) {
        r->mAsset = r->mBundle->LoadAsset(r->mAssetName);
        r->mBundle.reset();
        r->mDone = true;
    }
}

std::vector<std::shared_ptr<PrefabAsset>> AssetLoadRequest::AllAssets() const {
    if (!mAsset) return {};
    return {mAsset};
}

}  // namespace engine
