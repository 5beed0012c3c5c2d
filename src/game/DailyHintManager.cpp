#include "game/DailyHintManager.h"

#include "engine/log/Log.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::game {

DailyHintManager* DailyHintManager::s_instance = nullptr;

namespace {
bool sRuleActive = false;
}

void DailyHintManager::Awake() { s_instance = this; }

void DailyHintManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void DailyHintManager::Init() {
    sRuleActive = GlobalGameData::FreeHintEveryDay() && s_instance != nullptr;
    engine::Log::Info(std::string("[DailyHintManager::Init] daily hint ") + (sRuleActive ? "on" : "off"));
}

bool DailyHintManager::RuleActive() { return sRuleActive; }

}  // namespace brenlow::game
