#include "ads/TryWatchRewardAd.h"

#include <memory>
#include <optional>
#include <utility>

#include "ads/AdsManager.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "game/state/Routiner.h"

namespace brenlow::ads {

namespace {

bool Watched(AdShowResTypes result) { return result == AdShowResTypes::ClickAndWatch || result == AdShowResTypes::Watched; }

}  // namespace

void TryWatchRewardAd::TryWatch(bool blockScreen, IAdPreloader* preloader, PlacementId needPlacement,
                                std::function<void(bool)> complete) {
    // A video on screen belongs to the request that showed it: a new one would take its caller's answer.
    if (sRunning && (sShowing || AdsManager::NowShow())) {
        engine::Log::Warning("[TryWatchRewardAd::TryWatch] a rewarded video is on screen; the new request is refused");
        if (complete) complete(false);
        return;
    }
    StopWatch();
    sPreloader = services::InterfaceRef<IAdPreloader>(preloader);
    sCompleteCallback = std::move(complete);
    sRunning = true;
    sShowing = false;
    const std::uint64_t request = ++sRequest;
    if (IAdPreloader* p = sPreloader.Get()) {
        p->Lock();
        p->HideUI();
        p->ShowPreloader();
    }
    Block(blockScreen);
    engine::Ref<game::RoutinerInstance> worker = game::Routiner::StartRoutine(WatchRoutine(needPlacement, request));
    // The request may already be over (nothing to wait for); only a running one keeps its worker.
    if (sRunning && sRequest == request) sWorker = worker;
}

engine::Routine TryWatchRewardAd::WatchRoutine(PlacementId needPlacement, std::uint64_t request) {
    // Answers false when the routine is stopped from outside (its host destroyed) before it answered;
    // a request that was stopped or replaced has already been answered.
    struct Abandoned {
        std::uint64_t request;
        ~Abandoned() {
            if (sRunning && sRequest == request) {
                engine::Log::Warning("[TryWatchRewardAd] the wait for a video ended with its host; answered false");
                EndRequest(false);
            }
        }
    } abandoned{request};

    for (int poll = 0; poll < kPolls; ++poll) {
        if (AdsManager::AdIsReady(needPlacement, true)) break;
        co_await engine::WaitSeconds(kPollSeconds);
    }
    bool result = false;
    // With warnings: the ad manager tells the player that no video is there and reports availability.
    if (AdsManager::AdIsReady(needPlacement, false)) {
        auto answer = std::make_shared<std::optional<AdShowResTypes>>();
        sShowing = true;
        AdsManager::ShowAd(needPlacement, [answer](AdShowResTypes r) { *answer = r; });
        auto finished = [answer] { return answer->has_value(); };
        co_await engine::WaitUntil(finished);
        result = Watched(**answer);
        engine::Log::Info(std::string("[TryWatchRewardAd] the video ended: ") + std::string(AdShowResTypesName(**answer)));
    }
    if (sRunning && sRequest == request) EndRequest(result);
}

void TryWatchRewardAd::EndRequest(bool result) {
    std::function<void(bool)> callback = std::move(sCompleteCallback);
    sCompleteCallback = nullptr;
    IAdPreloader* preloader = sPreloader.Get();
    sPreloader = {};
    sWorker = nullptr;
    sRunning = false;
    sShowing = false;
    Block(false);
    if (preloader) {
        preloader->HidePreloader();
        preloader->ShowUI();
        preloader->Unlock();
    }
    if (callback) callback(result);
}

void TryWatchRewardAd::StopWatch() {
    if (!sRunning || sShowing || AdsManager::NowShow()) return;
    engine::Ref<game::RoutinerInstance> worker = sWorker;
    // Numbered anew first, so the stopped routine's own end answers nobody.
    ++sRequest;
    if (game::RoutinerInstance* w = worker.Get()) w->StopWork();
    EndRequest(false);
}

bool TryWatchRewardAd::IsWatching() { return sRunning; }

bool TryWatchRewardAd::IsShowing() { return sRunning && sShowing; }

void TryWatchRewardAd::SetScreenBlocker(IScreenBlocker* blocker) { sScreenBlocker = services::InterfaceRef<IScreenBlocker>(blocker); }

void TryWatchRewardAd::Block(bool block) {
    if (IScreenBlocker* b = sScreenBlocker.Get()) b->SetBlocking(block);
}

void TryWatchRewardAd::Reset() {
    engine::Ref<game::RoutinerInstance> worker = sWorker;
    sRunning = false;
    sShowing = false;
    ++sRequest;
    sCompleteCallback = nullptr;
    sPreloader = {};
    sWorker = nullptr;
    if (game::RoutinerInstance* w = worker.Get()) w->StopWork();
    sScreenBlocker = {};
}

// The engine's reset forgets a request and the blocker, answering nobody.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&TryWatchRewardAd::Reset);

}  // namespace brenlow::ads
