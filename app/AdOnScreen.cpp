/*
 * Finds whichever full-screen ad is showing and answers it. Give runs the driver's frames until Up
 * reports an ad, then looks the view up again and passes it to the answering function for its
 * kind, the mediation view before the fake one. Both finders search the live objects on every
 * call, so no view pointer is kept between calls. An answer the ad cannot take returns false with
 * the reason in why.
 */
#include "AdOnScreen.h"

#include "ScenarioDriver.h"
#include "ads/FakeAdView.h"
#include "engine/core/GameObject.h"
#include "sdk/mediation/MediationAdView.h"

namespace quarrow {

namespace {

// Null when no view is open; a view that exists but is not open does not count as an ad on screen.
sdk::MediationAdView* MediationView() {
    for (sdk::MediationAdView* view : engine::FindObjectsOfType<sdk::MediationAdView>())
        if (view->IsOpen()) return view;
    return nullptr;
}

brenlow::ads::FakeAdView* FakeView() {
    for (brenlow::ads::FakeAdView* view : engine::FindObjectsOfType<brenlow::ads::FakeAdView>())
        if (view->Showing()) return view;
    return nullptr;
}

// The fake provider's placeholder knows only "watched" and "closed early".
bool AnswerFake(ScenarioDriver& d, AdOnScreen::Answer answer, std::string& why) {
    using A = AdOnScreen::Answer;
    switch (answer) {
        case A::Watch: return d.Tap("FakeAdCompleteButton", why);
        case A::Cancel: return d.Tap("FakeAdCancelButton", why);
        case A::Click: why = "the fake ad has no click-through"; return false;
        case A::Fail: why = "the fake ad cannot fail to display"; return false;
    }
    return false;
}

bool AnswerMediation(ScenarioDriver& d, sdk::MediationAdView* view, AdOnScreen::Answer answer, std::string& why) {
    using A = AdOnScreen::Answer;
    switch (answer) {
        case A::Watch: {
            // The countdown runs on real time; then the player closes the ad.
            const double limit = view->RemainingSeconds() + 5.0;
            // The wait below runs frames, during which the view can go away, so it is reached
            // through a Ref that is checked before each use instead of the raw pointer.
            engine::Ref<sdk::MediationAdView> ref(view);
            // The wait also ends when the ad vanishes or closes, so that case need not sit out the
            // limit. With 30 seconds remaining the limit is 35.
            if (!d.RunUntil([&] { return !ref.Get() || !ref->IsOpen() || ref->Finished(); }, limit)) {
                why = "the ad did not reach its end within " + ScenarioDriver::SecondsText(limit);
                return false;
            }
            // A true result from RunUntil does not say which condition ended it; an ad that is
            // gone or closed was not watched to its end.
            if (!ref.Get() || !ref->IsOpen()) {
                why = "the ad went away before its end";
                return false;
            }
            return d.Tap(sdk::MediationAdView::kCloseName, why);
        }
        case A::Cancel:
            // Watch and Cancel tap the same close button, so only the countdown tells them apart:
            // once it has finished, closing would no longer be a cancel.
            if (view->Finished()) {
                why = "the ad has already run to its end (ad watch closes it)";
                return false;
            }
            return d.Tap(sdk::MediationAdView::kCloseName, why);
        case A::Click: return d.Tap(sdk::MediationAdView::kClickName, why);
        case A::Fail:
            // No button causes this, so the view is told directly, and one frame is run before
            // returning.
            view->FailDisplay();
            d.Frame();
            return true;
    }
    return false;
}

}  // namespace

bool AdOnScreen::Up() { return MediationView() != nullptr || FakeView() != nullptr; }

bool AdOnScreen::Give(ScenarioDriver& driver, Answer answer, std::string& why) {
    if (!driver.RunUntil([] { return Up(); }, kComeUpSeconds)) {
        why = "no ad came up within " + ScenarioDriver::SecondsText(kComeUpSeconds);
        return false;
    }
    // The wait only said that some ad was up, so the view itself is fetched here; if neither
    // finder returns one now, the call fails.
    if (sdk::MediationAdView* view = MediationView()) return AnswerMediation(driver, view, answer, why);
    if (FakeView()) return AnswerFake(driver, answer, why);
    why = "the ad on screen went away";
    return false;
}

}  // namespace quarrow
