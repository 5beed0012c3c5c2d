#include "ui/RateGameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

RateGameScreen* RateGameScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<RateGameScreen>(canvas, object, {888, 680}, window);
    L::PopupTitle(window, L::Loca("key_rate_title"), 136);
    L::PopupBody(window, L::Loca("key_rate_descr"), 20, 120);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* star = L::Node(window->GetTransform(), "Star" + std::to_string(i), {0.5f, 0}, {0.5f, 0},
                                           {0.5f, 0.5f}, {float(i - 2) * 148, 96 + 68}, {136, 136});
        L::Picture(star, "icons/star_empty", true);
        L::PressFeedback(star->AddComponent<engine::Button>());
    }
    screen->closeBtn = L::CloseButton(window);
    return screen;
}

}  // namespace brenlow::ui
