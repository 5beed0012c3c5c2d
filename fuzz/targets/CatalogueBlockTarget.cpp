// One block of the level catalogue: line feeds removed, parsed, every entry read for this player.
#include "FuzzTarget.h"
#include "game/state/LevelSettings.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzCatalogueBlock(const std::uint8_t* data, std::size_t size) {
    using brenlow::game::LevelSettings;
    auto block = LevelSettings::FromBlockText(Text(data, size));
    if (!block) return 0;
    for (const auto& entry : block->LevelsDiff) {
        (void)entry.GetSceneName();
        (void)entry.GetTutorLevel();
        if (entry.lvl >= 1) (void)LevelSettings::BlockPath(entry.lvl);
        bool looped = false;
        if (entry.lvl >= 1) {
            const int c = LevelSettings::WrapLevel(entry.lvl, 100, &looped);
            Require(c >= 1 && c <= 100, "a wrapped level lies in the catalogue");
        }
    }
    return 0;
}

}  // namespace quarrow::fuzz
