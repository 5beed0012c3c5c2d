#include "game/scenes/StartupScene.h"

#include <string>

#include "debug/DebugTools.h"
#include "game/scenes/MainScene.h"
#include "ui/UIScreenBuilder.h"

namespace brenlow::game {

void StartupScene::Build() {
    // Development builds copy the log into output.log from the first frame on.
    debug::DebugTools::BuildLogFile();
    brenlow::ui::UIScreenBuilder::BuildPrestartScreen(std::string(MainScene::Name));
}

}  // namespace brenlow::game
