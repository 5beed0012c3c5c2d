#include "ui/LevelText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"

namespace brenlow::ui {

std::string LevelText::Caption(int level) {
    std::string format = localization::LocalizationManager::GetLoca("key_ingame_level_panel");
    const std::string number = std::to_string(level);
    // Every {0} takes the number; the language file decides the words around it.
    for (std::size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + number.size())) {
        format.replace(at, 3, number);
    }
    return format;
}

void LevelText::Awake() {
    text = GetComponent<engine::Text>();
    mLevelChanged = game::GlobalGameData::OnLevelChangedEvent.Connect(this, &LevelText::onLevelChanged);
    onLevelChanged(game::GlobalGameData::Level());
}

void LevelText::onLevelChanged(int level) {
    if (engine::Text* t = text.Get()) t->SetText(Caption(level));
}

}  // namespace brenlow::ui
