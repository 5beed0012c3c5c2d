#include "ui/NoConnectionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/InternetChecker.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using L = UILayout;
using S = UIStyle;

constexpr float kWidth = 1080 - 2 * S::kMargin;
constexpr float kIcon = 96;

}  // namespace

NoConnectionPanel* NoConnectionPanel::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* card = L::Node(canvas, object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                       {0, -(S::kTopPanelHeight + S::kGap)}, {kWidth, kHeight});
    card->SetActive(false);
    L::Sliced(card, "panel", L::kPanelBorder);
    L::Picture(L::Node(card->GetTransform(), "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {S::kMargin, 0}, {kIcon, kIcon}),
               "icons/no_connection");
    // Room for the icon on the left, the panel padding on the right.
    const float left = S::kMargin + kIcon + S::kGap;
    engine::GameObject* label = L::Node(card->GetTransform(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                        {(left - S::kMargin) / 2, 0}, {-(left + S::kMargin), 0});
    auto* panel = card->AddComponent<NoConnectionPanel>();
    panel->text = L::Label(label, S::BodyFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleLeft, "");
    return panel;
}

void NoConnectionPanel::AttachTo(services::InternetChecker& checker) {
    checker.checkConnectionPanel = engine::Ref<engine::RectTransform>(L::RT(GetGameObject()));
    checker.checkConnectionPanelText = text;
}

}  // namespace brenlow::ui
