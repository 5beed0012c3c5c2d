#include "ads/FakeAdsProvider.h"

#include <utility>

#include "ads/FakeAdView.h"
#include "engine/bundles/PackagePrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "services/GDPRManager.h"

namespace brenlow::ads {

void FakeAdsProvider::Init(std::function<void()> complete) {
    // No SDK will report a consent state: it is settled at once as unknown (nothing personalised
    // exists here anyway), so the start-up does not wait for it.
    GDPRManager::SetAcceptedForNow();
    if (complete) complete();
}

std::string FakeAdsProvider::GetNetworkName(AdTypes /*needAdType*/) { return {}; }

std::string FakeAdsProvider::GetCreativeID(AdTypes /*needAdType*/) { return {}; }

bool FakeAdsProvider::AdIsReady(PlacementId /*needPlacement*/, AdTypes /*needAdType*/) { return true; }

void FakeAdsProvider::ShowAd(PlacementId /*needPlacement*/, AdTypes /*needAdType*/,
                             std::function<void(AdShowResTypes)> completeShowCallback) {
    auto notReady = [&completeShowCallback](const std::string& why) {
        engine::Log::Error("[FakeAdsProvider::ShowAd] " + why + "; nothing is shown");
        if (completeShowCallback) completeShowCallback(AdShowResTypes::NotReady);
    };
    engine::GameObject* container = engine::GameObject::Find(std::string(kContainerName));
    if (!container) return notReady("no active " + std::string(kContainerName) + " in the scene");
    FakeAdView* view = viewIn(container);
    if (!view) return notReady("the view resource " + std::string(kViewResource) + " gives no FakeAdView");
    if (view->Showing()) return notReady("an ad is already up");

    // Cover the container exactly, over whatever else it holds.
    engine::Transform* tr = view->GetTransform();
    tr->SetAsLastSibling();
    tr->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(tr)) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
    view->Init(std::move(completeShowCallback));
}

FakeAdView* FakeAdsProvider::viewIn(engine::GameObject* container) {
    // One view serves every show: a new one each time would leave an inactive copy behind per ad watched.
    FakeAdView* view = mView.Get();
    if (view && view->GetTransform()->Parent() == container->GetTransform()) return view;
    if (!mViewTemplate || !mViewTemplate->Root()) mViewTemplate = engine::PackagePrefab::Load(kViewResource);
    if (!mViewTemplate || !mViewTemplate->Root()) return nullptr;
    engine::GameObject* go = engine::Instantiate(mViewTemplate->Root(), container->GetTransform());
    view = go ? go->GetComponent<FakeAdView>() : nullptr;
    if (!view) {
        if (go) engine::Destroy(go);
        return nullptr;
    }
    mView = view;
    return view;
}

}  // namespace brenlow::ads
