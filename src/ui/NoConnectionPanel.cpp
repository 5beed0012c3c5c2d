/*
 * Lays out the no-connection card and hands it to the InternetChecker. Build creates it inactive
 * with an icon, a row of dots for ImagePreloader and an empty label between them. AttachTo then
 * gives the checker the card's rect and its label; this class itself neither fills in the text nor
 * moves the card.
 */
#include "ui/NoConnectionPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/InternetChecker.h"
#include "ui/ImagePreloader.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {

using L = UILayout;
using S = UIStyle;

constexpr float kWidth = 1080 - 2 * S::kMargin;
constexpr float kIcon = 96;
// The dots keep their own small spacing and are shown larger.
constexpr float kDot = 12;
constexpr float kDotsScale = 2.5f;
// (48 + 12) * 2.5 = 150 canvas units, the width the row takes up after scaling.
constexpr float kDotsWidth = (48 + kDot) * kDotsScale;

}  // namespace

NoConnectionPanel* NoConnectionPanel::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* card = L::Node(canvas, object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                       {0, -(S::kTopPanelHeight + S::kGap)}, {kWidth, kHeight});
    card->SetActive(false);
    L::Sliced(card, "panel", L::kPanelBorder);
    L::Picture(L::Node(card->GetTransform(), "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {S::kMargin, 0}, {kIcon, kIcon}),
               "icons/no_connection");
    // Four dots on the right say the game keeps trying while the card is up.
    engine::GameObject* dotsRow = L::Node(card->GetTransform(), "Dots", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                          {-(S::kMargin + kDotsWidth / 2), 0}, {kDotsWidth / kDotsScale, kDot});
    dotsRow->GetTransform()->SetLocalScale({kDotsScale, kDotsScale, 1});
    auto* dots = dotsRow->AddComponent<ImagePreloader>();
    // All four dots start at the row's centre; no spacing is set here, only their order in dotsTr.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* dot = L::Centered(dotsRow->GetTransform(), "Dot" + std::to_string(i), {0, 0}, {kDot, kDot});
        L::Picture(dot, "preloader_cell");
        dots->dotsTr.emplace_back(L::RT(dot));
    }
    // Room for the icon on the left, the dots and the panel padding on the right.
    const float left = S::kMargin + kIcon + S::kGap;
    const float right = S::kMargin + kDotsWidth + S::kGap;
    // Shrinking by left + right and moving the centre by half their difference insets each side by
    // its own amount. Here the shift is (96 - 150) / 2 = -27, as margin and gap cancel out.
    engine::GameObject* label = L::Node(card->GetTransform(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                        {(left - right) / 2, 0}, {-(left + right), 0});
    auto* panel = card->AddComponent<NoConnectionPanel>();
    panel->text = L::Label(label, S::BodyFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleLeft, "");
    return panel;
}

// Copies the current label reference, so it must run after Build has set text.
void NoConnectionPanel::AttachTo(services::InternetChecker& checker) {
    checker.checkConnectionPanel = engine::Ref<engine::RectTransform>(L::RT(GetGameObject()));
    checker.checkConnectionPanelText = text;
}

}  // namespace brenlow::ui
