#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/LevelDiff.h"

namespace brenlow::game {

/// One block of the level catalogue, and the two one-block caches that serve level lookups: the main
/// cache for the level being played and the lookup cache for other levels, so that lookups never
/// evict the current level's block.
class LevelSettings {
public:
    std::vector<LevelDiff> LevelsDiff;  ///< the block's entries

    /// Levels per block.
    static constexpr int BlockSize = 50;
    /// Folder of the block resources.
    static constexpr std::string_view BlocksFolder = "platforms/android/diffs";

    /// The entry of an absolute level number (wrapped into the catalogue); null on a content error. A
    /// block that cannot be loaded is reported once and not read again from the same package.
    static std::shared_ptr<const LevelDiff> GetLevel(int num);
    /// The entry of another level than the one played, through the lookup cache (the main cache keeps
    /// the current level's block); null on a content error.
    static std::shared_ptr<const LevelDiff> LookupLevel(int num);
    /// The scene name this player sees for an absolute level number; "" on a content error.
    static std::string GetSceneNameByLevel(int lvl);
    /// Parses a block; none (with an error line) when it is malformed.
    static std::optional<LevelSettings> createFromJSON(std::string_view text);
    /// A block from its resource's text: line feeds removed, then parsed.
    static std::optional<LevelSettings> FromBlockText(std::string_view resourceText);

    /// The catalogue number of an absolute level number with `maxLoopLevel` distinct levels
    /// (maxLoopLevel >= 1); `looped` tells whether the level lies beyond the first pass.
    static int WrapLevel(int num, int maxLoopLevel, bool* looped = nullptr);
    /// The resource path of the block holding catalogue number `catalogueNumber` (>= 1).
    static std::string BlockPath(int catalogueNumber);
    /// Loads and parses one block resource; none (with an error line) when missing or malformed.
    static std::shared_ptr<const LevelSettings> LoadBlock(int catalogueNumber, bool logPath);
    /// One line naming the first content error of the catalogue for `maxLoopLevel` levels as this
    /// player sees it, or "" when every level has one entry and the visible scene names are unique.
    static std::string ValidateCatalogue(int maxLoopLevel);

    /// The range the main cache covers (0..0 when empty).
    static std::pair<int, int> MainCacheRange();
    /// The range the lookup cache covers (0..0 when empty).
    static std::pair<int, int> LookupCacheRange();
    /// Empties both caches and forgets which blocks could not be loaded.
    static void ClearCaches();

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("LevelsDiff", LevelsDiff);
    }
};

}  // namespace brenlow::game
