/*
 * Runs the rating popup from the decision to show it to the callback after it is gone. Show asks
 * mayAppear, which checks the stored values and counts the appearance; appear then resets the
 * window, wires the events and stamps the time. A star tap reaches on5StarClicked first and the
 * fill events after it, and these switch the rate button off and on. Rating, store page and close
 * button meet in close, where mClosing lets one report and one hide through per appearance.
 */
#include "ui/RateGameScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "sdk/locale/PlatformBridge.h"
#include "ui/ButtonHandleClick.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using engine::PlayerPrefs;
using game::GlobalGameData;
using game::RateGameScreenLogicTypes;
using Analytics = analytics::gameevents::GameEventsAnalyticsManager;
using L = UILayout;
using S = UIStyle;

// Both the length of the row and the rating that opens the store page: the star and rate handlers
// compare against it.
constexpr int kStars = 5;
constexpr float kStarSize = 136;
// Centre to centre: 148 − 136 leaves 12 between neighbours, and the row of 5 × 148 = 740 fits the
// 888 wide popup.
constexpr float kStarStep = 148;

// The stored time of the last appearance in ticks; a text that is no tick count of the calendar is
// taken as never (one line), so a damaged value cannot block the popup for good.
std::int64_t StoredLastShowTicks() {
    // A missing key reads as "0", which is taken as never without being reported as damaged.
    const std::string text = PlayerPrefs::GetString(RateGameScreen::kLastShowKey, "0");
    const std::optional<std::int64_t> ticks = engine::DateTime::ParseTickCount(text);
    // The upper bound matters as much as the parse, since mayAppear builds a DateTime from the
    // result.
    if (!ticks || *ticks > engine::DateTime::MaxTicks) {
        engine::Log::Warning(std::string("[RateGameScreen] the stored time of the last appearance is not a tick count; taken as 0"));
        return 0;
    }
    return *ticks;
}

}  // namespace

RateGameScreen* RateGameScreen::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<RateGameScreen>(canvas, object, {888, 760}, window);
    L::PopupTitle(window, L::Loca("key_rate_title"), 136);

    engine::GameObject* row = L::Centered(window->GetTransform(), "Stars", {0, 40}, {kStars * kStarStep, kStarSize});
    auto* stars = row->AddComponent<RateGameScreen_StarsController>();
    for (int i = 0; i < kStars; ++i) {
        // Centres lie at half steps from the row's left edge: star 1 at 148 × 0.5 = 74, star 5 at
        // 148 × 4.5 = 666, which leaves 74 on the right of the 740 wide row too.
        engine::GameObject* star = L::Node(row->GetTransform(), "Star" + std::to_string(i + 1), {0, 0.5f}, {0, 0.5f},
                                           {0.5f, 0.5f}, {kStarStep * (static_cast<float>(i) + 0.5f), 0}, {kStarSize, kStarSize});
        engine::Image* empty = L::Picture(L::Stretch(star->GetTransform(), "Empty"), "icons/star_empty", true);
        engine::Image* fill = L::Picture(L::Stretch(star->GetTransform(), "Fill"), "icons/star_filled");
        fill->type = engine::DrawImageMode::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->fillOrigin = 0;
        fill->SetFillAmount(0);
        auto* btn = star->AddComponent<engine::Button>();
        btn->targetGraphic = empty;
        L::PressFeedback(btn);
        // Button and picture go in together, so an index means the same star in both lists. The
        // controller's Awake connects what starBtns holds when it runs, so the lists have to be
        // filled by then.
        stars->starBtns.emplace_back(btn);
        stars->starFillImgs.emplace_back(fill);
    }
    screen->starsController = stars;

    engine::GameObject* hint = L::Centered(window->GetTransform(), "Hint", {0, -96}, {760, 64});
    L::Label(hint, S::BodyFont(), S::kBodySize, S::Muted(), engine::TextAnchor::MiddleCenter, L::Loca("key_rate_descr"));
    hint->GetTransform()->SetLocalScale({0, 0, 0});
    hint->SetActive(false);
    screen->descrTextRT = L::RT(hint);

    engine::Button* rate = L::BottomButton(window, "RateButton", L::Loca("key_rate_button"));
    // Sits on the button's own object, because rateButton finds the Button through this handle.
    screen->rateBtn = rate->GetGameObject()->AddComponent<ButtonHandleClick>();
    screen->closeBtn = L::CloseButton(window);
    return screen;
}

// Android's store scheme with the running app's own identifier, so a build under another
// identifier asks for another page.
std::string RateGameScreen::StoreAddress() { return "market://details?id=" + engine::Application::Identifier(); }

// Null when the handle or its button is gone; callers test for it.
engine::Button* RateGameScreen::rateButton() const {
    const ButtonHandleClick* handle = rateBtn.Get();
    return handle ? handle->GetGameObject()->GetComponent<engine::Button>() : nullptr;
}

bool RateGameScreen::hintShown() const {
    const engine::RectTransform* rt = descrTextRT.Get();
    return rt && rt->GetGameObject()->ActiveSelf() && rt->LocalScale().x != 0;
}

void RateGameScreen::hideHint() {
    // Out of the frame while hidden: a label squeezed to nothing would still set its letters.
    if (engine::RectTransform* hint = descrTextRT.Get()) {
        hint->SetLocalScale({0, 0, 0});
        hint->GetGameObject()->SetActive(false);
    }
}

// The callback runs on both paths: at once on a refusal, otherwise from close when the hide has
// ended.
void RateGameScreen::Show(Action onHideCallback) {
    if (!mayAppear()) {
        if (onHideCallback) onHideCallback();
        return;
    }
    appear(std::move(onHideCallback));
}

// Not a mere query: a yes raises the stored count, so ask once per offer and follow it with
// appear. The count is written last, so a refusal uses up none of the allowed appearances.
bool RateGameScreen::mayAppear() {
    if ((GlobalGameData::SessionsCount() == 1 && GlobalGameData::RatePopupShowInFirstSession() == 0) ||
        PlayerPrefs::GetInt(kDontShowAgainKey, -1) == 1)
        return false;

    const engine::DateTime now = engine::DateTime::UtcNow();
    const std::int64_t stored = StoredLastShowTicks();
    // Two days back lets a player without a stored time pass: 48 hours against the 24 asked for
    // below.
    const engine::DateTime last = stored <= 0 ? now - engine::TimeSpan::FromDays(2) : engine::DateTime(stored);
    // A clock set back before the last appearance gives a negative span: not before 24 hours after it.
    if ((now - last).TotalHours() < 24.0) return false;

    const int count = PlayerPrefs::GetInt(kShowCountKey, 0);
    engine::Log::Info("[RateGameScreen] show count:" + std::to_string(count));
    // Counts 0, 1 and 2 pass and are stored as 1, 2 and 3; from 3 on the popup stays away.
    if (count >= kMaxShows) return false;
    PlayerPrefs::SetInt(kShowCountKey, count + 1);
    PlayerPrefs::Save();
    return true;
}

void RateGameScreen::appear(Action onHideCallback) {
    mStarsIndx = 0;
    mIsNative = false;
    mClosing = false;

    // The same object can appear several times, so the old connection goes first; two live ones
    // would handle one tap twice.
    mRateClick.Disconnect();
    if (ButtonHandleClick* handle = rateBtn.Get()) mRateClick = handle->OnClickEvent.Connect(this, &RateGameScreen::onRateClick);
    mDescrSeq.Kill();
    mDescrSeq = {};
    hideHint();
    // Stays off until a fill completes: by this state onRateClick tells a rating from a tap made
    // too early.
    if (engine::Button* rate = rateButton()) rate->SetInteractable(false);
    if (engine::Button* cancel = closeBtn.Get()) cancel->SetInteractable(true);

    RateGameScreen_StarsController* stars = starsController.Get();
    // The stars take taps once the window stands: a tap while it still pops in would land on a moving star.
    engine::Ref<RateGameScreen_StarsController> starsRef(stars);
    ClosablePopup::Show([this, starsRef] {
        // If the popup is closed while it still pops in, unlocking here would undo the lock set by
        // close.
        if (RateGameScreen_StarsController* s = starsRef.Get(); s && !mClosing) s->LockBtns(false);
    });
    if (stars) {
        // Fills left from the last appearance would count in LastFilled: tapping the same star
        // again would then start no animation, and the rate button would stay off.
        stars->ResetAll();
        stars->LockBtns(true);
    }
    mHideCallback = std::move(onHideCallback);

    mStarClicked.Disconnect();
    mFillStart.Disconnect();
    mFillComplete.Disconnect();
    if (stars) {
        mStarClicked = stars->On5StarClickedEvent.Connect(this, &RateGameScreen::on5StarClicked);
        mFillStart = stars->OnStarAnimStartEvent.Connect(this, &RateGameScreen::onStarFillStart);
        mFillComplete = stars->OnStarAnimCompleteEvent.Connect(this, &RateGameScreen::onStarFillComplete);
    }

    // Written only now, after mayAppear has compared the previous time.
    PlayerPrefs::SetString(kLastShowKey, std::to_string(engine::DateTime::UtcNow().Ticks()));
    PlayerPrefs::Save();
}

void RateGameScreen::on5StarClicked(int stars) {
    // The number arrives before the fill starts, so it is in place when onStarFillComplete reads
    // it.
    mStarsIndx = stars;
    if (GlobalGameData::RateUsPopupLogicType() == RateGameScreenLogicTypes::Ver2 && stars == kStars) {
        if (engine::Button* rate = rateButton()) rate->SetInteractable(false);
    }
}

void RateGameScreen::onStarFillStart() {
    if (engine::Button* rate = rateButton()) rate->SetInteractable(false);
}

void RateGameScreen::onStarFillComplete() {
    if (mClosing) return;
    if (engine::Button* rate = rateButton()) rate->SetInteractable(true);
    // Under Ver2 five stars need no tap on the rate button. Four stars, or five under another
    // type, leave it enabled and wait for onRateClick.
    if (mStarsIndx == kStars && GlobalGameData::RateUsPopupLogicType() == RateGameScreenLogicTypes::Ver2) {
        PlayerPrefs::SetInt(kDontShowAgainKey, 1);
        PlayerPrefs::Save();
        goToStore();
    }
}

void RateGameScreen::onRateClick() {
    if (mClosing) return;
    engine::Button* rate = rateButton();
    if (rate && rate->IsInteractable()) {
        // Stored before the branch: 2 stars end the popup for good just as 5 do.
        PlayerPrefs::SetInt(kDontShowAgainKey, 1);
        PlayerPrefs::Save();
        if (mStarsIndx == kStars) {
            goToStore();
        } else {
            close();
        }
        return;
    }
    // Too early (no stars yet, or they still fill): the hint pops up once and then pulses.
    engine::RectTransform* hint = descrTextRT.Get();
    // Once the scale has left 0, further taps neither restart the pop-in nor disturb the pulse.
    if (!hint || hintShown()) return;
    hint->GetGameObject()->SetActive(true);
    mDescrSeq.Kill();
    mDescrSeq = engine::Tweens::Sequence();
    mDescrSeq.Append(engine::Tweens::Scale(hint, 1.0f, 0.5f).SetEase(engine::Ease::OutBack))
        .SetLink(Id())
        .OnComplete([this] {
            engine::RectTransform* h = descrTextRT.Get();
            if (!h || mClosing) return;
            // Pop-in and pulse share mDescrSeq, so one Kill reaches whichever runs. The pulse
            // swings between 1 and 1.1, half a second each way, and with −1 loops has no end of
            // its own; close and OnPopupDestroyed stop it.
            mDescrSeq = engine::Tweens::Sequence();
            h->SetLocalScale({1, 1, 1});
            mDescrSeq.Append(engine::Tweens::Scale(h, 1.1f, 0.5f).SetEase(engine::Ease::OutSine))
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(Id());
        });
}

void RateGameScreen::OnCloseClick() {
    if (mClosing) return;
    // Stars already picked do not count here: closing after filling four reports 0 stars.
    // kDontShowAgainKey stays untouched, so the popup may come back.
    mStarsIndx = 0;
    mIsNative = true;
    close();
}

// Callers save kDontShowAgainKey first, since opening the store can take the player out of the
// game.
void RateGameScreen::goToStore() {
    if (engine::Button* rate = rateButton()) rate->SetInteractable(false);
    if (engine::Button* cancel = closeBtn.Get()) cancel->SetInteractable(false);
    mIsNative = false;
    sdk::PlatformBridge::Current().OpenURL(StoreAddress());
    engine::Log::Info("[RateGameScreen] IsNativePopupShowed:False");
    close();
}

void RateGameScreen::close() {
    // Once per appearance: a second tap during the hide reports nothing more.
    if (mClosing) return;
    // Set before the hide starts, because a star fill can still finish during it, and
    // onStarFillComplete must not enable the rate button again.
    mClosing = true;
    Analytics::SendEvent__rate_us(GlobalGameData::Level(), mStarsIndx, mIsNative);
    if (RateGameScreen_StarsController* stars = starsController.Get()) stars->LockBtns(true);
    mDescrSeq.Kill();
    mDescrSeq = {};
    mRateClick.Disconnect();
    hideScreen([this] {
        // Moved out and cleared before the call, so a callback that offers the popup again can
        // store a new one without losing it here.
        Action callback = std::move(mHideCallback);
        mHideCallback = nullptr;
        if (callback) callback();
    });
}

void RateGameScreen::OnPopupDestroyed() {
    mDescrSeq.Kill();
    // Dropped without being run: a popup destroyed before its hide has ended does not report back.
    mHideCallback = nullptr;
}

}  // namespace brenlow::ui
