#include "ads/AdsManager.h"

namespace brenlow::ads {

AdsManager* AdsManager::s_instance = nullptr;
engine::OwnedEvent<AdsManager> AdsManager::OnAdStartedEvent;
engine::OwnedEvent<AdsManager> AdsManager::OnAdFinishedEvent;

void AdsManager::Awake() { s_instance = this; }

void AdsManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

bool AdsManager::AdIsReady(PlacementId /*needPlacement*/, bool /*dontShowWarning*/) { return false; }

void AdsManager::ShowAd(PlacementId /*needPlacement*/, std::function<void(AdShowResTypes)> completeShowCallback) {
    if (completeShowCallback) completeShowCallback(AdShowResTypes::NotReady);
}

void AdsManager::ShowBannerAd() {}

bool AdsManager::NowShow() { return false; }

engine::Task<void> AdsManager::InitService(engine::CancellationToken /*token*/) { return engine::Task<void>::FromResult(); }

}  // namespace brenlow::ads
