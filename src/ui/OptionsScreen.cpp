#include "ui/OptionsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

OptionsScreen* OptionsScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    using S = UIStyle;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<OptionsScreen>(canvas, object, {888, 680}, window);
    L::PopupTitle(window, L::Loca("key_settings_title"), 136);
    const char* icons[] = {"icons/sound_on", "icons/music_on", "icons/vibration"};
    const char* labels[] = {"key_settings_sound", "key_settings_music", "key_settings_vibration"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* b = L::Node(window->GetTransform(), std::string("Toggle") + std::to_string(i), {0.5f, 0},
                                        {0.5f, 0}, {0.5f, 0.5f}, {float(i - 1) * 240, 168 + 88}, {176, 176});
        L::RoundButton(b, icons[i], 112);
        engine::GameObject* label = L::Node(b->GetTransform(), "Label", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -8}, {236, 56});
        L::Label(label, S::BodyFont(), S::kSmallSize, S::Muted(), engine::TextAnchor::MiddleCenter, L::Loca(labels[i]));
    }
    screen->closeBtn = L::CloseButton(window);
    return screen;
}

}  // namespace brenlow::ui
