/*
 * Keeps the caption in step with the level event. Awake sends the current level through the same
 * handler as later changes, so it must fetch the components first. The text goes through GlowText
 * when there is one, otherwise straight to the Text.
 */
#include "ui/LevelText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/GlowText.h"

namespace brenlow::ui {

std::string LevelText::Caption(int level) {
    std::string format = localization::LocalizationManager::GetLoca("key_ingame_level_panel");
    const std::string number = std::to_string(level);
    // Every {0} takes the number; the language file decides the words around it.
    for (std::size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + number.size())) {
        // The 3 is the length of "{0}". The search resumes behind the inserted digits, so
        // "{0}/{0}" with level 12 becomes "12/12".
        format.replace(at, 3, number);
    }
    return format;
}

void LevelText::Awake() {
    text = GetComponent<engine::Text>();
    mGlow = GetComponent<GlowText>();
    mLevelChanged = game::GlobalGameData::OnLevelChangedEvent.Connect(this, &LevelText::onLevelChanged);
    onLevelChanged(game::GlobalGameData::Level());
}

void LevelText::onLevelChanged(int level) {
    // The starting −1 keeps the first call from glowing: −1 to 5 is silent, 5 to 5 too, while 5 to
    // 6 glows.
    const bool movedOn = mShownLevel >= 0 && level != mShownLevel;
    mShownLevel = level;
    if (GlowText* glow = mGlow.Get()) {
        glow->SetText(Caption(level));
        if (movedOn && IsActiveAndEnabled()) glow->GlowAnim();
    } else if (engine::Text* t = text.Get()) {
        t->SetText(Caption(level));
    }
}

}  // namespace brenlow::ui
