/*
 * Fills a text component from a key when its object awakes; the text is looked up once, so
 * changing needKey afterwards does not alter what is shown.
 */
#include "localization/LocaHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace brenlow::localization {

void LocaHelper::Register() { engine::ComponentRegistry::Register<LocaHelper>("LocaHelper").Field("needKey", &LocaHelper::needKey); }

void LocaHelper::Awake() {
    // Without this exit, an empty key missing from the language file would replace the prefab's
    // text with the "key_not_found: " prefix.
    if (needKey.empty()) return;
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("[LocaHelper] " + GetGameObject()->Name() + " has no text for key " + needKey);
        return;
    }
    text->SetText(LocalizationManager::GetLoca(needKey));
}

}  // namespace brenlow::localization
