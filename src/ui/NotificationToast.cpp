/*
 * Queues notifications and plays them one at a time on a single reused card. Awake connects Show
 * to the push manager's event; Show queues the title and body and starts showNext only when no
 * sequence is active. showNext takes the oldest entry, fills the labels and runs the slide in, the
 * hold and the slide out, whose completion calls showNext again. mSeq is therefore both the
 * animation handle and the busy flag.
 */
#include "ui/NotificationToast.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "push/PushNotifyManager.h"
#include "ui/UILayout.h"
#include "ui/UITweens.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using L = UILayout;
using S = UIStyle;

constexpr float kWidth = 1080 - 2 * S::kMargin;
constexpr float kIcon = 112;
constexpr float kShownY = -S::kGap;
// The card hangs from its top edge, so moving up by its height of 208 plus two gaps leaves its
// lower edge two gaps above the canvas.
constexpr float kHiddenY = NotificationToast::kHeight + 2 * S::kGap;
constexpr float kSlideIn = 0.35f;
constexpr float kSlideOut = 0.3f;

}  // namespace

NotificationToast* NotificationToast::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* root = L::Stretch(canvas, object);
    // A notification never takes a touch meant for the game.
    root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    engine::GameObject* cardGo = L::Node(root->GetTransform(), "Card", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, kHiddenY},
                                         {kWidth, kHeight});
    L::Sliced(cardGo, "panel", L::kPanelBorder);
    L::Picture(L::Node(cardGo->GetTransform(), "Mark", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {S::kMargin, 0}, {kIcon, kIcon}), "logo");
    const float left = S::kMargin + kIcon + S::kGap;
    // The title sits 4 above the card's middle line and the body 4 below it, so their boxes stay 8
    // apart.
    engine::GameObject* title = L::Node(cardGo->GetTransform(), "Title", {0, 0.5f}, {1, 0.5f}, {0, 0}, {left, 4},
                                        {-(left + S::kMargin), 60});
    engine::GameObject* body = L::Node(cardGo->GetTransform(), "Body", {0, 0.5f}, {1, 0.5f}, {0, 1}, {left, -4},
                                       {-(left + S::kMargin), 60});
    auto* toast = root->AddComponent<NotificationToast>();
    toast->card = L::RT(cardGo);
    toast->titleText = L::Label(title, S::BoldFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleLeft, "");
    toast->bodyText = L::Label(body, S::BodyFont(), S::kSmallSize, S::Ink(), engine::TextAnchor::MiddleLeft, "");
    // Only the card goes inactive. The component sits on the root, which Build leaves active
    // between notifications.
    cardGo->SetActive(false);
    return toast;
}

void NotificationToast::Awake() {
    mShown = push::PushNotifyManager::OnNotificationShownEvent.Connect(this, &NotificationToast::Show);
}

void NotificationToast::Show(const std::string& title, const std::string& body) {
    // The limit leaves out the notification on screen, which has already left the queue. With 8
    // waiting, a ninth pushes out the oldest and 8 remain.
    if (mWaiting.size() >= kMaxWaiting) mWaiting.pop_front();
    mWaiting.emplace_back(title, body);
    if (!mSeq.IsActive()) showNext();
}

void NotificationToast::showNext() {
    engine::RectTransform* rt = card.Get();
    if (mWaiting.empty() || !rt) {
        if (rt) rt->GetGameObject()->SetActive(false);
        return;
    }
    // The strings are moved into locals because pop_front destroys the queue's entry.
    auto [title, body] = std::move(mWaiting.front());
    mWaiting.pop_front();
    if (engine::Text* t = titleText.Get()) t->SetText(title);
    if (engine::Text* t = bodyText.Get()) t->SetText(body);
    rt->GetGameObject()->SetActive(true);
    rt->SetAnchoredPosition({0, kHiddenY});
    // One notification takes 0.35 + 3.5 + 0.3 = 4.15 s in all; the hold starts once the card has
    // arrived.
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(UITweens::AnchorPosY(rt, kShownY, kSlideIn).SetEase(engine::Ease::OutBack))
        .AppendInterval(kShowSeconds)
        .Append(UITweens::AnchorPosY(rt, kHiddenY, kSlideOut).SetEase(engine::Ease::InCubic))
        .SetLink(Id())
        .OnComplete([this] {
            // Cleared first, so that if showNext finds the queue empty, the next Show sees no
            // active sequence and starts at once.
            mSeq = {};
            showNext();
        });
}

}  // namespace brenlow::ui
