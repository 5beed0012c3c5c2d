#include "scenes/StartupScene.h"

#include <string>

#include "scenes/MainScene.h"
#include "ui/UIScreenBuilder.h"

namespace quarrow {

void StartupScene::Build() { brenlow::ui::UIScreenBuilder::BuildPrestartScreen(std::string(MainScene::Name)); }

}  // namespace quarrow
