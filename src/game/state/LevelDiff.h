#pragma once

#include <string>

namespace brenlow::game {

/// One level catalogue entry: its number within the catalogue, scene name and tutorial flag, with
/// variants for cohorts B and C.
class LevelDiff {
public:
    int lvl = 0;               ///< level number within the catalogue, 1..MaxLoopLevel
    std::string scene;         ///< base scene name
    std::string scene_B;       ///< cohort B scene; empty means the base scene
    std::string scene_C;       ///< cohort C scene; empty means the base scene
    int tutorlevel = 0;        ///< 1: a tutorial level
    int tutorlevel_B = -1;     ///< cohort B flag; -1 means the base flag
    int tutorlevel_C = -1;     ///< cohort C flag; -1 means the base flag

    /// The scene name this player sees.
    std::string GetSceneName() const;
    /// Whether this is a tutorial level for this player.
    bool GetTutorLevel() const;

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("lvl", lvl), v("scene", scene), v("scene_B", scene_B), v("scene_C", scene_C);
        v("tutorlevel", tutorlevel), v("tutorlevel_B", tutorlevel_B), v("tutorlevel_C", tutorlevel_C);
    }
};

}  // namespace brenlow::game
