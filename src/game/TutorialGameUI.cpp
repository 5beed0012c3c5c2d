/*
 * Builds the tutorial overlay and runs its parts for tutorial steps. Build assembles the parts
 * under an inactive root and fills the fields, and Awake then hides them until a step asks for
 * one. The fader steps share one sequence, so starting either ends the other, and each is a
 * routine that waits on a flag set by its tween. The focus methods pass their callbacks on to the
 * focus control, or call them at once when there is none. The position queries turn an object's
 * world position into canvas or viewport coordinates, the latter in the form the focus methods
 * take.
 */
#include "game/TutorialGameUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/routines/WaitUntil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/TutorArrow.h"
#include "game/TutorFocusControl.h"
#include "game/TutorHand.h"
#include "game/TutorInfoText.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"
#include "ui/UITweens.h"

namespace brenlow::game {

using engine::GameObject;
using L = ui::UILayout;
using S = ui::UIStyle;

namespace {

constexpr float kFaderAlpha = 0.7f;
// The spot opens this wide before it closes on its target, and this wide before it hides.
constexpr float kOpenRadius = 20;
constexpr float kHideRadius = 40;

// A completion flag a callback may set after its waiter is gone.
struct Flag {
    // Shared by the setter and by copies of the flag, so a tween that still holds the setter
    // writes to a live bool even after the waiting routine has been destroyed.
    std::shared_ptr<bool> set = std::make_shared<bool>(false);
    std::function<void()> Setter() const {
        return [s = set] { *s = true; };
    }
    bool operator()() const { return *set; }
};

TutorFocusControl* BuildFocus(engine::Transform* root) {
    GameObject* go = L::Stretch(root, "TutorFocus");
    auto* overlay = go->AddComponent<engine::FocusOverlay>();
    overlay->color = S::Ink().WithAlpha(kFaderAlpha);
    auto* focus = go->AddComponent<TutorFocusControl>();
    focus->Image = overlay;
    go->SetActive(false);
    return focus;
}

TutorArrow* BuildArrow(engine::Transform* root) {
    GameObject* go = L::Centered(root, "TutorArrow", {0, 0}, {160, 220});
    GameObject* img = L::Centered(go->GetTransform(), "ArrowImage", {0, -60}, {144, 144});
    L::Picture(img, "icons/tutor_arrow");
    auto* arrow = go->AddComponent<TutorArrow>();
    arrow->imgRt = L::RT(img);
    go->SetActive(false);
    return arrow;
}

TutorHand* BuildTapHand(engine::Transform* root) {
    GameObject* go = L::Centered(root, "TutorHand", {0, 0}, {220, 220});
    // The fingertip sits at (58, 10) of the 128-unit picture: the ring spreads from there.
    constexpr float kHandSize = 200;
    // The picture measures y down from its top and the interface measures it up from the centre,
    // hence 64 - 10. At 200 units the tip lands at (-6 / 128 * 200, 54 / 128 * 200) = (-9.375,
    // 84.375).
    const engine::Vector2 tip{(58.0f - 64.0f) / 128.0f * kHandSize, (64.0f - 10.0f) / 128.0f * kHandSize};
    GameObject* ring = L::Centered(go->GetTransform(), "Ring", tip, {110, 110});
    L::Picture(ring, "tap_ring");
    GameObject* hand = L::Centered(go->GetTransform(), "Hand", {0, 0}, {kHandSize, kHandSize});
    // The finger tips forward about the wrist, so its pivot sits low in the picture.
    GameObject* finger = L::Node(hand->GetTransform(), "Finger", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.1f},
                                 {0, -0.4f * kHandSize}, {kHandSize, kHandSize});
    L::Picture(finger, "icons/hand_pointer");
    auto* tap = go->AddComponent<TutorHand>();
    tap->handRT = L::RT(hand);
    tap->circleRT = L::RT(ring);
    tap->fingerRT = L::RT(finger);
    ring->SetActive(false);
    go->SetActive(false);
    return tap;
}

TutorInfoText* BuildCaption(engine::Transform* root) {
    // In the hint prompt's place at the top of the bottom panel, which tutorial levels leave free.
    GameObject* spot = L::Node(root, "TutorCaptionSpot", {0, 0}, {1, 0}, {0.5f, 0.5f},
                               {0, S::kBottomPanelHeight - L::kPillHeight / 2}, {-2 * S::kGap, L::kPillHeight});
    // The caption fills a separate spot that holds the place on screen, because
    // TutorInfoText::Show resets the caption's own anchored position to (0, 0).
    GameObject* go = L::Stretch(spot->GetTransform(), "TutorInfoText");
    L::Sliced(go, "pill", L::kPillBorder);
    L::Picture(L::Node(go->GetTransform(), "Hand", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 0}, {80, 80}), "icons/hand_pointer");
    // The text starts at 132, which clears the hand picture (36 + 80 = 116) by 16, and its width
    // is the pill's less 172, which leaves 40 free on the right.
    GameObject* text = L::Node(go->GetTransform(), "Text", {0, 0}, {1, 1}, {0, 0.5f}, {132, 4}, {-132 - 40, 0});
    L::Label(text, S::BodyFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleLeft, "");
    auto* caption = go->AddComponent<TutorInfoText>();
    go->SetActive(false);
    return caption;
}

}  // namespace

TutorialGameUI* TutorialGameUI::Build(engine::Transform* canvas, const std::string& object) {
    GameObject* root = L::Stretch(canvas, object);
    // Inactive until the fields below are set; Awake reads them to hide the parts and would skip
    // any that were still null.
    root->SetActive(false);
    engine::Transform* t = root->GetTransform();
    GameObject* fader = L::Stretch(t, "TutorFader");
    // Starts fully transparent, so the first showFader darkens gradually from nothing.
    engine::Image* faderImg = L::Solid(fader, S::Ink().WithAlpha(0), false);
    fader->SetActive(false);
    auto* ui = root->AddComponent<TutorialGameUI>();
    ui->FaderImg = faderImg;
    ui->focusControl = BuildFocus(t);
    ui->arrow = BuildArrow(t);
    ui->tapHand = BuildTapHand(t);
    ui->infoText = BuildCaption(t);
    root->SetActive(true);
    return ui;
}

engine::Camera* TutorialGameUI::FindCamera(const std::string& tag, const char* who) {
    for (engine::Camera* cam : engine::Camera::AllCameras())
        if (cam->GetGameObject()->CompareTag(tag)) return cam;
    if (engine::Camera* main = engine::Camera::Main()) {
        engine::Log::Warning(std::string("[") + who + "] no camera is tagged " + tag + "; the main camera stands in");
        return main;
    }
    engine::Log::Warning(std::string("[") + who + "] no camera is tagged " + tag + " and there is no main camera");
    return nullptr;
}

void TutorialGameUI::Awake() {
    // Hidden until a step asks: done here rather than on the first frame, so a caption shown in the
    // frame the overlay is made stays up.
    if (engine::Image* fader = FaderImg.Get()) fader->GetGameObject()->SetActive(false);
    if (TutorArrow* a = arrow.Get()) a->GetGameObject()->SetActive(false);
    if (TutorInfoText* caption = infoText.Get()) caption->GetGameObject()->SetActive(false);
    if (TutorFocusControl* focus = focusControl.Get()) focus->GetGameObject()->SetActive(false);
    if (TutorHand* hand = tapHand.Get()) hand->GetGameObject()->SetActive(false);
}

void TutorialGameUI::killFader() {
    mSeq.Kill();
    mSeq = {};
}

engine::Routine TutorialGameUI::showFader() {
    // Both fader steps begin by ending the other's fade, so two tweens never pull the alpha in
    // different directions.
    killFader();
    engine::Image* fader = FaderImg.Get();
    if (!fader) co_return;
    fader->GetGameObject()->SetActive(true);
    Flag done;
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(ui::UITweens::Fade(fader, kFaderAlpha, 0.3f).SetEase(engine::Ease::Linear))
        .SetLink(Id())
        .OnComplete(done.Setter());
    // Killed by another fader step, the wait ends with it.
    engine::SequenceRef seq = mSeq;
    // The wait watches its own copy of the handle, since mSeq is replaced by the next fader step
    // and would then report the newer sequence. The flag covers the normal end and the inactive
    // handle covers a kill, including the one in OnDisable.
    auto over = [done, seq] { return done() || !seq.IsActive(); };
    co_await engine::WaitUntil(over);
}

engine::Routine TutorialGameUI::hideFader() {
    killFader();
    engine::Image* fader = FaderImg.Get();
    if (!fader) co_return;
    Flag done;
    // The completion callback runs later, when the image may already be gone, so it holds a Ref to
    // test and not the bare pointer.
    engine::Ref<engine::Image> img(fader);
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(ui::UITweens::Fade(fader, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
        .SetLink(Id())
        .OnComplete([img, set = done.Setter()] {
            // The fader is switched off before the flag is set, so whoever awaits this routine
            // resumes with it already hidden.
            if (engine::Image* f = img.Get()) f->GetGameObject()->SetActive(false);
            set();
        });
    engine::SequenceRef seq = mSeq;
    auto over = [done, seq] { return done() || !seq.IsActive(); };
    co_await engine::WaitUntil(over);
}

engine::Routine TutorialGameUI::showFocus(engine::Vector2 viewportpos, float radius) {
    TutorFocusControl* focus = focusControl.Get();
    if (!focus) co_return;
    const engine::Canvas* canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
    const engine::RectTransform* rt = canvas ? canvas->GetRectTransform() : nullptr;
    // The aspect is height over width, so a 1080 by 1920 canvas gives about 1.78. A canvas with no
    // width yet is skipped, which avoids a division by zero and keeps the aspect set before.
    if (rt && rt->Size().x > 0) focus->SetAspect(rt->Size().y / rt->Size().x);
    focus->GetGameObject()->SetActive(true);
    Flag done;
    moveTutorFocus(viewportpos, radius, done.Setter());
    engine::Ref<TutorFocusControl> ref(focus);
    // Three things end the wait: the callback, the loss of the focus control, or a control that no
    // longer reports a tween. The last two matter when the move is cut short and its callback
    // never comes.
    auto inPlace = [done, ref] {
        const TutorFocusControl* f = ref.Get();
        return done() || !f || !f->IsTweening();
    };
    co_await engine::WaitUntil(inPlace);
}

void TutorialGameUI::moveTutorFocus(engine::Vector2 viewPortPos, float radius, std::function<void()> completeCallback) {
    TutorFocusControl* focus = focusControl.Get();
    if (!focus) {
        // With no spot to move, the callback still runs, at once, so a scripted step that waits
        // for it can go on. The two methods below keep the same rule.
        if (completeCallback) completeCallback();
        return;
    }
    // The radius is set before the tween starts, so each move closes in from the wide opening,
    // whatever radius the last one left.
    focus->SetRadius(kOpenRadius);
    // Maps the viewport range 0..1 to -1..1 around the screen centre: 0.5 becomes 0 and 0.25
    // becomes -0.5.
    focus->TweenFocus({2 * viewPortPos.x - 1, 2 * viewPortPos.y - 1}, radius, std::move(completeCallback));
}

void TutorialGameUI::changeRadiusTutorFocus(float radius, std::function<void()> complete) {
    TutorFocusControl* focus = focusControl.Get();
    if (!focus) {
        if (complete) complete();
        return;
    }
    focus->TweenRadius(radius, std::move(complete));
}

void TutorialGameUI::hideTutorFocus(std::function<void()> complete) {
    TutorFocusControl* focus = focusControl.Get();
    if (!focus) {
        if (complete) complete();
        return;
    }
    engine::Ref<TutorFocusControl> ref(focus);
    focus->TweenRadius(kHideRadius, [ref, complete = std::move(complete)] {
        // Hidden before the callback runs, so a callback that opens the spot again is not undone
        // by this line.
        if (TutorFocusControl* f = ref.Get()) f->GetGameObject()->SetActive(false);
        if (complete) complete();
    });
}

void TutorialGameUI::ShowCaption(const std::string& text) {
    if (TutorInfoText* caption = infoText.Get()) caption->Show(text, nullptr);
}

void TutorialGameUI::HideCaption() {
    TutorInfoText* caption = infoText.Get();
    // A caption that is already inactive has nothing to shrink, so no sequence is started for it.
    if (caption && caption->GetGameObject()->ActiveSelf()) caption->Hide(nullptr);
}

engine::Vector2 TutorialGameUI::canvasLocal(engine::Vector2 screenPoint) const {
    const engine::Canvas* canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
    const engine::RectTransform* rt = canvas ? canvas->GetRectTransform() : nullptr;
    // Without a canvas there is no rectangle to convert into, and the caller gets the screen point
    // back unchanged.
    if (!rt) return screenPoint;
    // The screen point goes in as a world point, which holds because the canvas draws over the
    // screen and its world units are pixels.
    const engine::Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return {local.x, local.y};
}

engine::Vector2 TutorialGameUI::GetScreenPosInGameCamera(const engine::GameObject* object) const {
    // A null object yields (0, 0), which is also a real position, so a caller that must tell them
    // apart checks the object first.
    if (!object) return {0, 0};
    const engine::Vector3 world = object->GetTransform()->Position();
    engine::Camera* cam = FindCamera("GameCamera", "TutorialGameUI");
    // With no camera at all the world position itself is taken as the screen point.
    const engine::Vector3 screen = cam ? cam->WorldToScreenPoint(world) : world;
    return canvasLocal({screen.x, screen.y});
}

engine::Vector2 TutorialGameUI::GetScreenPosInMainCamera(const engine::GameObject* object) const {
    if (!object) return {0, 0};
    const engine::Vector3 world = object->GetTransform()->Position();
    // The main canvas draws over the screen: its own objects already stand in screen pixels.
    const engine::Camera* cam = engine::Camera::Main();
    const engine::Vector3 screen = cam ? cam->WorldToScreenPoint(world) : world;
    return canvasLocal({screen.x, screen.y});
}

engine::Vector2 TutorialGameUI::GetViewportPosInMainCamera(const engine::GameObject* object) const {
    if (!object) return {0, 0};
    const engine::Vector3 world = object->GetTransform()->Position();
    if (const engine::Camera* cam = engine::Camera::Main()) {
        const engine::Vector3 v = cam->WorldToViewportPoint(world);
        return {v.x, v.y};
    }
    // At least 1, so a screen that reports no size cannot cause a division by zero. On a 1080 by
    // 1920 screen an object at (540, 960) gives (0.5, 0.5).
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    return {world.x / w, world.y / h};
}

}  // namespace brenlow::game
