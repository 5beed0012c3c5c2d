/*
 * Probes the network in an endless routine and spreads the result to listeners, registered buttons
 * and a sliding warning panel. Each round stores the result, raises the checked event, updates the
 * buttons on a change, waits, and then raises the available event or asks for the panel. The
 * static operations work on the live instance and, apart from InternetAvailable, do nothing
 * without one. Buttons and panel are held through weak references, so they may be destroyed
 * without unregistering.
 */
#include "services/InternetChecker.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitRealtime.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/BuildSettings.h"
#include "localization/LocalizationManager.h"

namespace brenlow::services {

InternetChecker* InternetChecker::instance = nullptr;
engine::OwnedEvent<InternetChecker, bool> InternetChecker::OnInternetConnectionCheckedEvent;
engine::OwnedEvent<InternetChecker> InternetChecker::OnInternetAvailableEvent;

namespace {

constexpr std::int64_t SecondsToTicks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(engine::TimeSpan::TicksPerSecond));
}

// A probe must end well before the next one is due, whatever the network does.
constexpr int kProbeConnectTimeout = 5;
constexpr int kProbeTimeout = 10;

// The getter and setter hold the raw pointer, so the tween is linked to the transform's id.
engine::TweenRef MoveAnchored(engine::RectTransform* rt, engine::Vector2 end, float duration) {
    return engine::Tweens::To([rt] { return rt->AnchoredPosition(); },
                              [rt](engine::Vector2 v) { rt->SetAnchoredPosition(v); }, end, duration)
        .SetLink(rt->Id());
}

}  // namespace

bool InternetChecker::InternetAvailable() { return instance ? instance->internetAvailable : true; }

void InternetChecker::CheckInternetConnectionImmediate() {
    if (instance) instance->restartProbeCycle();
}

void InternetChecker::ShowWarningPanel(const std::string& warningText) {
    if (instance) instance->slideIn(warningText, true);
}

void InternetChecker::RegisterButton(engine::Button* button) {
    if (!instance || !button) return;
    auto& list = instance->btns;
    if (std::any_of(list.begin(), list.end(), [button](const auto& r) { return r.Get() == button; })) return;
    list.emplace_back(button);
    // Set at once, because updateButtons runs only when the connection state changes.
    button->SetInteractable(instance->internetAvailable);
}

void InternetChecker::UnregisterButton(engine::Button* button) {
    if (!instance || !button) return;
    auto& list = instance->btns;
    const auto it = std::find_if(list.begin(), list.end(), [button](const auto& r) { return r.Get() == button; });
    if (it == list.end()) return;
    list.erase(it);
    button->SetInteractable(true);
}

void InternetChecker::RegisterBoosterButton(INetworkBoundButton* button) {
    if (!instance || !button) return;
    InterfaceRef<INetworkBoundButton> ref(button);
    // Held weakly through its component, so a destroyed button is never touched.
    if (!ref.Get()) {
        engine::Log::Error("[InternetChecker] a booster button must be a component; not registered");
        return;
    }
    auto& list = instance->boosterbtns;
    // Two entries would take two locks when the connection drops, while UnregisterBoosterButton
    // gives back only one.
    if (std::any_of(list.begin(), list.end(), [button](const auto& r) { return r.Refers(button); })) return;
    list.push_back(ref);
    // Nothing is called while online: EnableBtn(true) would release a lock that was not taken
    // here.
    if (!instance->internetAvailable) button->EnableBtn(false);
}

void InternetChecker::UnregisterBoosterButton(INetworkBoundButton* button) {
    if (!instance || !button) return;
    auto& list = instance->boosterbtns;
    const auto it = std::find_if(list.begin(), list.end(), [button](const auto& r) { return r.Refers(button); });
    if (it == list.end()) return;
    list.erase(it);
    // The lock is held only while offline, so only then is there one to give back.
    if (!instance->internetAvailable) button->EnableBtn(true);
}

std::size_t InternetChecker::RegisteredButtonCount() const {
    return static_cast<std::size_t>(std::count_if(btns.begin(), btns.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

std::size_t InternetChecker::RegisteredBoosterButtonCount() const {
    return static_cast<std::size_t>(
        std::count_if(boosterbtns.begin(), boosterbtns.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

void InternetChecker::Awake() {
    instance = this;
    // 30 s back is more than kPanelSpacing, so the first failed probe may show the panel straight
    // away.
    mLastPanelShowTime = engine::Clock::UtcNowTicks() - SecondsToTicks(30);
    if (engine::RectTransform* panel = checkConnectionPanel.Get()) {
        // Read before the panel is moved, so the scene's layout defines the shown position. A
        // panel 100 high and shown at y = -50 hides at y = 150.
        defpos = panel->AnchoredPosition();
        hidePos = defpos + engine::Vector2(0, 2 * panel->Size().y);
        panel->SetAnchoredPosition(hidePos);
        panel->GetGameObject()->SetActive(false);
    }
}

void InternetChecker::Start() {
    if (echoServer.empty()) echoServer = game::BuildSettings::Current().echoServer;
    if (echoServer.empty()) engine::Log::Warning("[InternetChecker] no probe address set: every probe fails");
    // OnEnable starts no cycle until this is set, as echoServer may not be filled in before.
    mStarted = true;
    restartProbeCycle();
}

// Deactivation stops the cycle with the object's routines; it picks up again when the object comes back.
void InternetChecker::OnEnable() {
    if (mStarted) restartProbeCycle();
}

void InternetChecker::OnDisable() { seq.Kill(); }

void InternetChecker::OnDestroy() {
    seq.Kill();
    stopProbe();
    if (instance == this) instance = nullptr;
}

void InternetChecker::restartProbeCycle() {
    // Asked from inside a probe's own event: the running cycle goes on at once with a new probe
    // instead of being torn down under its own feet.
    if (mRaising) {
        mRestartRequested = true;
        return;
    }
    // The old cycle ends first, so two never run side by side. On an inactive object none is
    // started, and OnEnable does it later.
    stopProbe();
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return;
    mProbeRoutine = StartRoutine(checkInternetConnection());
}

void InternetChecker::stopProbe() {
    StopRoutine(mProbeRoutine);
    mProbeRoutine = {};
    if (mProbeRequest) {
        // Moved out first, so mProbeRequest is already null while Abort runs.
        auto request = std::move(mProbeRequest);
        if (!request->IsDone()) request->Abort();
    }
}

// The interval counts from the end of a probe: one that takes 2 s is followed by the next after
// about 7 s from its start.
engine::Routine InternetChecker::checkInternetConnection() {
    while (true) {
        // Cleared for each round, so several requests made during one event lead to a single extra
        // probe.
        mRestartRequested = false;
        mProbeRequest = engine::WebRequest::Head(echoServer);
        mProbeRequest->SetConnectTimeoutSeconds(kProbeConnectTimeout);
        mProbeRequest->SetTimeoutSeconds(kProbeTimeout);
        mProbeRequest->SendWebRequest();
        while (mProbeRequest && !mProbeRequest->IsDone()) co_await engine::WaitFrame();
        // A probe that failed or timed out counts as offline.
        const bool result = mProbeRequest && mProbeRequest->Succeeded();
        mProbeRequest.reset();
        const bool previous = internetAvailable;
        // Stored before the event, so a listener that calls InternetAvailable reads the new
        // result.
        internetAvailable = result;
        mRaising = true;
        OnInternetConnectionCheckedEvent.Invoke(result);
        mRaising = false;
        // Booster buttons count locks, so the results offline, offline, online must reach them as
        // one lock and one release.
        if (result != previous) updateButtons(result);
        // Skips the wait, and with it this round's available event or panel.
        if (mRestartRequested) continue;

        co_await engine::WaitRealtime(kProbeInterval);
        if (internetAvailable)
            OnInternetAvailableEvent.Invoke();
        else
            slideIn(localization::LocalizationManager::GetLoca(kNoInternetKey), false);
    }
}

void InternetChecker::updateButtons(bool available) {
    // Entries of destroyed buttons are dropped here, at a change of state; until then the counting
    // methods pass over them.
    prune();
    for (auto& ref : btns)
        if (engine::Button* b = ref.Get()) b->SetInteractable(available);
    for (auto& ref : boosterbtns)
        if (INetworkBoundButton* b = ref.Get()) b->EnableBtn(available);
}

void InternetChecker::prune() {
    std::erase_if(btns, [](const auto& r) { return r.Get() == nullptr; });
    std::erase_if(boosterbtns, [](const auto& r) { return r.Get() == nullptr; });
}

// Shared by the probe cycle, which keeps to the spacing, and ShowWarningPanel, which does not.
// Either way a panel already on show is left as it is.
void InternetChecker::slideIn(std::string text, bool ignoreSpacing) {
    engine::RectTransform* panel = checkConnectionPanel.Get();
    // The active flag marks a panel on show; the last step of the sequence clears it.
    if (panel && panel->GetGameObject()->ActiveSelf()) return;
    if (!internetAvailable) text = localization::LocalizationManager::GetLoca(kNoInternetKey);
    if (engine::Text* label = checkConnectionPanelText.Get()) label->SetText(text);
    seq.Kill();
    const std::int64_t now = engine::Clock::UtcNowTicks();
    // After a slide at 0 s, a probe's request at 12 s is dropped and one at 24 s goes through.
    if (!ignoreSpacing && now - mLastPanelShowTime < SecondsToTicks(kPanelSpacing)) return;
    // Warnings that ignore the spacing are recorded too, so they also hold back the panel from the
    // probe cycle.
    mLastPanelShowTime = now;
    if (!panel) {
        engine::Log::Warning("[InternetChecker] no connection panel to show: " + text);
        return;
    }
    engine::GameObject* go = panel->GetGameObject();
    go->SetActive(true);
    // In, stay and out take 0.5 + 4 + 0.5 = 5 s.
    seq = engine::Tweens::Sequence();
    seq.Append(MoveAnchored(panel, defpos, kPanelSlide).SetEase(engine::Ease::Linear))
        .AppendInterval(kPanelStay)
        .Append(MoveAnchored(panel, hidePos, kPanelSlide).SetEase(engine::Ease::Linear))
        .AppendCallback([ref = engine::Ref<engine::GameObject>(go)] {
            // Deactivating the panel is what lets the next slideIn pass its first check.
            if (engine::GameObject* g = ref.Get()) g->SetActive(false);
        });
}

}  // namespace brenlow::services
