/*
 * Builds a card fixed to the top of the canvas, with an icon at its left and a text label filling
 * the rest, and hands it to the connectivity checker. Build creates the three objects and returns
 * the card and its label; Attach stores those two in the checker's references. The label gets its
 * font and colour here but no text.
 */
#include "services/NoConnectionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/InternetChecker.h"
#include "ui/UIStyle.h"

namespace brenlow::services {

namespace {

using S = ui::UIStyle;

constexpr float kWidth = 1080 - 2 * S::kMargin;
constexpr float kIcon = 96;
constexpr engine::Vector4 kPanelBorder{64, 64, 64, 64};

// The cast is unchecked, so pass only objects made with CreateWith<RectTransform>.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->GetTransform()); }

}  // namespace

NoConnectionPanel::Parts NoConnectionPanel::Build(engine::Transform* canvasRoot) {
    engine::GameObject* card = engine::GameObject::CreateWith<engine::RectTransform>("NoConnectionPanel", canvasRoot);
    engine::RectTransform* rt = Rect(card);
    // Anchors and pivot all sit at the top centre, so the size delta is the card's real size and
    // the negative y hangs it below the top panel.
    rt->SetAnchorMin({0.5f, 1});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({kWidth, NoConnectionPanel::kHeight});
    rt->SetAnchoredPosition({0, -(S::kTopPanelHeight + S::kGap)});
    auto* back = card->AddComponent<engine::Image>();
    back->sprite = S::SlicedPicture("panel", kPanelBorder);
    back->type = engine::DrawImageMode::Sliced;
    back->raycastTarget = false;

    engine::GameObject* icon = engine::GameObject::CreateWith<engine::RectTransform>("Icon", card->GetTransform());
    engine::RectTransform* irt = Rect(icon);
    irt->SetAnchorMin({0, 0.5f});
    irt->SetAnchorMax({0, 0.5f});
    irt->SetPivot({0, 0.5f});
    irt->SetSizeDelta({kIcon, kIcon});
    irt->SetAnchoredPosition({S::kMargin, 0});
    auto* img = icon->AddComponent<engine::Image>();
    img->sprite = S::Picture("icons/no_connection");
    img->preserveAspect = true;
    img->raycastTarget = false;

    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Text", card->GetTransform());
    engine::RectTransform* lrt = Rect(label);
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 1});
    lrt->SetPivot({0.5f, 0.5f});
    // Room for the icon on the left, the panel padding on the right.
    const float left = S::kMargin + kIcon + S::kGap;
    // Stretched anchors make this an inset from the card's size. With a margin of 40 and a gap of
    // 20, left is 156: the label is 196 narrower than the card, and moving its centre by 58 leaves
    // 156 free on the left and 40 on the right.
    lrt->SetSizeDelta({-(left + S::kMargin), 0});
    lrt->SetAnchoredPosition({(left - S::kMargin) / 2, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->font = S::BodyFont();
    text->fontSize = S::kBodySize;
    text->color = S::Ink();
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    return {rt, text};
}

void NoConnectionPanel::Attach(InternetChecker& checker, engine::Transform* canvasRoot) {
    const Parts parts = Build(canvasRoot);
    checker.checkConnectionPanel = engine::Ref<engine::RectTransform>(parts.panel);
    checker.checkConnectionPanelText = engine::Ref<engine::Text>(parts.text);
}

}  // namespace brenlow::services
