#include "game/scenes/StartupScene.h"

#include <string>

#include "game/scenes/MainScene.h"
#include "ui/UIScreenBuilder.h"

namespace brenlow::game {

void StartupScene::Build() { brenlow::ui::UIScreenBuilder::BuildPrestartScreen(std::string(MainScene::Name)); }

}  // namespace brenlow::game
