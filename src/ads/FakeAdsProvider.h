#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/FakeAdView.h"
#include "ads/IAdsProvider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class PrefabAsset;
}

namespace brenlow::ads {

/// A provider that needs no ad service: it always has an ad ready and shows it as a full-screen
/// placeholder (FakeAdView) under the scene's FakeAdsContainer, closed by its complete or cancel button.
class FakeAdsProvider : public engine::Behaviour, public IAdsProvider {
public:
    /// The object resource of the placeholder view.
    static constexpr std::string_view kViewResource = "ads/FakeAd";
    /// The name of the full-screen container the view is shown in.
    static constexpr std::string_view kContainerName = "FakeAdsContainer";

    /// Ready at once.
    void Init(std::function<void()> complete) override;
    /// Empty: the placeholder has no network.
    std::string GetNetworkName(AdTypes needAdType) override;
    /// Empty: the placeholder has no creative.
    std::string GetCreativeID(AdTypes needAdType) override;
    /// Nothing to debug.
    void ShowDebug() override {}
    /// Always true.
    bool AdIsReady(PlacementId needPlacement, AdTypes needAdType) override;
    /// Shows the placeholder; the outcome comes from its buttons (NotReady at once, with one error
    /// line, when the container or the view resource is missing or an ad is already up).
    void ShowAd(PlacementId needPlacement, AdTypes needAdType,
                std::function<void(AdShowResTypes)> completeShowCallback) override;
    /// No banner.
    void ShowBanner() override {}
    /// No banner.
    void HideBanner() override {}

    /// The placeholder view of the last show, or null.
    FakeAdView* View() const { return mView.Get(); }

private:
    FakeAdView* viewIn(engine::GameObject* container);

    std::shared_ptr<engine::PrefabAsset> mViewTemplate;  // loaded once it loads; a failed load is tried again
    engine::Ref<FakeAdView> mView;
};

}  // namespace brenlow::ads
