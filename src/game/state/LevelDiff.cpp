/*
 * Picks the scene name and tutorial flag of a catalogue entry by the player's cohort, using the
 * base values when cohort variants are switched off or the cohort is neither B nor C.
 */
#include "game/state/LevelDiff.h"

#include "game/state/CohortTypes.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::game {

std::string LevelDiff::GetSceneName() const {
    if (!GlobalGameData::LevelsConfigCohortEnabled()) return scene;
    const int cohort = GlobalGameData::CurrentCohortType();
    const std::string* chosen = &scene;
    if (cohort == static_cast<int>(CohortTypes::C)) chosen = &scene_C;
    else if (cohort == static_cast<int>(CohortTypes::B)) chosen = &scene_B;
    return chosen->empty() ? scene : *chosen;
}

bool LevelDiff::GetTutorLevel() const {
    if (!GlobalGameData::LevelsConfigCohortEnabled()) return tutorlevel == 1;
    const int cohort = GlobalGameData::CurrentCohortType();
    int chosen = tutorlevel;
    if (cohort == static_cast<int>(CohortTypes::C)) chosen = tutorlevel_C;
    else if (cohort == static_cast<int>(CohortTypes::B)) chosen = tutorlevel_B;
    // Only -1 falls back; 0 is a real override, so tutorlevel 1 with tutorlevel_B 0 gives false
    // for cohort B.
    if (chosen == -1) chosen = tutorlevel;
    return chosen == 1;
}

}  // namespace brenlow::game
