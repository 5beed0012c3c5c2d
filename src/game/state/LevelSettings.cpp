/*
 * Turns absolute level numbers into catalogue entries, loading the catalogue from JSON resources
 * one block at a time. A number is first wrapped into 1..MaxLoopLevel, then the block covering it
 * is taken from a cache or loaded, and finally the entry is searched by its lvl. GetLevel goes
 * through one cache, while LookupLevel and GetSceneNameByLevel share another, so looking at a
 * distant level does not evict the block GetLevel uses. Failed blocks are remembered for both
 * caches and for ValidateCatalogue until ClearCaches is called.
 */
#include "game/state/LevelSettings.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <unordered_set>

#include "engine/app/Application.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceText.h"
#include "engine/resources/Resources.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::game {

namespace {

// One block of the catalogue held with the range of catalogue numbers it covers.
struct BlockCache {
    std::shared_ptr<const LevelSettings> settings;
    // Both bounds are inclusive, and both are 0 while no block is held.
    int curMinLevel = 0;
    int curMaxLevel = 0;
};

BlockCache& MainCache() {
    static BlockCache cache;
    return cache;
}
BlockCache& LookupCache() {
    static BlockCache cache;
    return cache;
}

// Blocks that could not be loaded from a package, so that a look-up does not load (and report) the
// same broken block again; keyed by the package folder, so another package is read afresh.
std::set<std::pair<std::string, int>>& FailedBlocks() {
    static std::set<std::pair<std::string, int>> failed;
    return failed;
}

// The block of catalogue number `c`, or null when it cannot be loaded (reported the first time only).
std::shared_ptr<const LevelSettings> LoadBlockOnce(int c, bool logPath) {
    const int first = ((c - 1) / LevelSettings::BlockSize) * LevelSettings::BlockSize + 1;
    const auto key = std::make_pair(engine::Application::DataPath(), first);
    if (FailedBlocks().count(key)) return nullptr;
    auto block = LevelSettings::LoadBlock(c, logPath);
    // Missing and malformed blocks are both recorded here, so neither is tried again for this data
    // path before ClearCaches.
    if (!block) FailedBlocks().insert(key);
    return block;
}

// Makes `cache` hold the block of catalogue number `c`; false when that block cannot be loaded.
bool EnsureBlock(BlockCache& cache, int c, bool logPath) {
    if (cache.settings && c >= cache.curMinLevel && c <= cache.curMaxLevel) return true;
    // Integer division finds the block's first number: if BlockSize were 50, level 73 would give
    // (72 / 50) * 50 + 1 = 51. Subtracting 1 first keeps level 50 in the block that starts at 1.
    const int first = ((c - 1) / LevelSettings::BlockSize) * LevelSettings::BlockSize + 1;
    cache.settings = LoadBlockOnce(c, logPath);
    // A failed load also drops the block held before, so the range must go back to 0 along with
    // the pointer; going back to the earlier block loads it again.
    cache.curMinLevel = cache.settings ? first : 0;
    cache.curMaxLevel = cache.settings ? first + LevelSettings::BlockSize - 1 : 0;
    return cache.settings != nullptr;
}

// The entry of absolute level `num` through `cache`; a looped level yields a plain copy.
std::shared_ptr<const LevelDiff> EntryThrough(BlockCache& cache, int num, bool logPath) {
    const int maxLoop = GlobalGameData::MaxLoopLevel();
    if (maxLoop < 1) {
        engine::Log::Error("[LevelSettings] MaxLoopLevel is " + std::to_string(maxLoop) +
                           ", no level can be looked up");
        return nullptr;
    }
    bool looped = false;
    const int c = LevelSettings::WrapLevel(num, maxLoop, &looped);
    if (!EnsureBlock(cache, c, logPath)) return nullptr;
    const LevelDiff* found = nullptr;
    for (const LevelDiff& entry : cache.settings->LevelsDiff) {
        if (entry.lvl == c) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        engine::Log::Error("[LevelSettings] " + LevelSettings::BlockPath(c) + ": no entry for level " + std::to_string(c));
        return nullptr;
    }
    // The returned pointer shares ownership of the whole block, so the entry stays valid after the
    // cache moves on to another block or is cleared.
    if (!looped) return std::shared_ptr<const LevelDiff>(cache.settings, found);  // the cached entry itself
    // The cohort fields keep their defaults (empty scenes, -1 flags), so on later passes players
    // of all cohorts get the base scene and GetTutorLevel is false.
    auto plain = std::make_shared<LevelDiff>();
    plain->lvl = found->lvl;
    plain->scene = found->scene;
    plain->tutorlevel = 0;
    return plain;
}

}  // namespace

int LevelSettings::WrapLevel(int num, int maxLoopLevel, bool* looped) {
    if (looped) *looped = num > maxLoopLevel;
    if (num <= maxLoopLevel) return num;
    // The remainder is 0 on the last level of a pass, which must map to maxLoopLevel because
    // numbering starts at 1: with 120 levels, 250 gives 10 and 240 gives 120. The caller must make
    // sure maxLoopLevel is at least 1, as EntryThrough does, or this could divide by zero.
    const int rest = num - (num / maxLoopLevel) * maxLoopLevel;
    return rest == 0 ? maxLoopLevel : rest;
}

std::string LevelSettings::BlockPath(int catalogueNumber) {
    const int first = ((catalogueNumber - 1) / BlockSize) * BlockSize + 1;
    return std::string(BlocksFolder) + "/LevelSettings_" + std::to_string(first) + "_" + std::to_string(first + BlockSize - 1);
}

std::shared_ptr<const LevelSettings> LevelSettings::LoadBlock(int catalogueNumber, bool logPath) {
    const std::string path = BlockPath(catalogueNumber);
    if (logPath) engine::Log::Info("[LevelSettings::loadSettings] path:" + path);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("[LevelSettings] " + path + ": the catalogue block is missing");
        return nullptr;
    }
    auto block = FromBlockText(*text);
    // Nothing is logged here because createFromJSON has already reported the parse error.
    if (!block) return nullptr;
    return std::make_shared<const LevelSettings>(std::move(*block));
}

std::optional<LevelSettings> LevelSettings::FromBlockText(std::string_view resourceText) {
    return createFromJSON(engine::ResourceText::RemoveLineFeeds(resourceText));
}

std::optional<LevelSettings> LevelSettings::createFromJSON(std::string_view text) {
    std::string why;
    auto block = engine::JsonRecord::TryFromJson<LevelSettings>(text, &why);
    if (!block) {
        engine::Log::Error("[LevelsData::CreateFromJSON] Wrong json format!!!");
        engine::Log::Error("[LevelSettings::createFromJSON] " + why);
    }
    return block;
}

std::shared_ptr<const LevelDiff> LevelSettings::GetLevel(int num) { return EntryThrough(MainCache(), num, true); }

std::shared_ptr<const LevelDiff> LevelSettings::LookupLevel(int num) { return EntryThrough(LookupCache(), num, false); }

std::string LevelSettings::GetSceneNameByLevel(int lvl) {
    // The name follows the player's cohort on the first pass only; looped levels give the base
    // name, and a failed look-up gives an empty string.
    auto entry = EntryThrough(LookupCache(), lvl, false);
    return entry ? entry->GetSceneName() : std::string();
}

// Returns a description of the first problem found, or an empty string when the catalogue is
// usable.
std::string LevelSettings::ValidateCatalogue(int maxLoopLevel) {
    if (maxLoopLevel < 1) return "[LevelSettings] MaxLoopLevel is " + std::to_string(maxLoopLevel) + ", it must be at least 1";
    std::unordered_map<std::string, int> seen;
    for (int first = 1; first <= maxLoopLevel; first += BlockSize) {
        const std::string path = BlockPath(first);
        // Loaded blocks are checked and then released without filling either cache, but a failure
        // is remembered for later look-ups.
        auto block = LoadBlockOnce(first, false);
        if (!block) return path + ": the catalogue block is missing or malformed";
        std::unordered_map<int, int> count;
        for (const LevelDiff& entry : block->LevelsDiff) {
            if (entry.lvl < first || entry.lvl >= first + BlockSize)
                return path + ": entry for level " + std::to_string(entry.lvl) + " lies outside the block";
            ++count[entry.lvl];
        }
        // The last block may reach past the catalogue: with BlockSize 50 and maxLoopLevel 120, the
        // block from 101 needs entries only up to 120. Extra entries up to 150 are tolerated.
        const int last = std::min(first + BlockSize - 1, maxLoopLevel);
        for (int lvl = first; lvl <= last; ++lvl) {
            const auto it = count.find(lvl);
            if (it == count.end()) return path + ": no entry for level " + std::to_string(lvl);
            if (it->second > 1) return path + ": " + std::to_string(it->second) + " entries for level " + std::to_string(lvl);
        }
        for (const LevelDiff& entry : block->LevelsDiff) {
            if (entry.lvl > maxLoopLevel) continue;
            // Names are compared as the current cohort sees them, so the result depends on the
            // cohort in force at the time of the call. They must be unique for a scene name to
            // lead back to a single level.
            const std::string name = entry.GetSceneName();
            if (name.empty()) return path + ": level " + std::to_string(entry.lvl) + " has no scene name";
            const auto [it, inserted] = seen.emplace(name, entry.lvl);
            if (!inserted)
                return path + ": scene name \"" + name + "\" of level " + std::to_string(entry.lvl) +
                       " is already used by level " + std::to_string(it->second);
        }
    }
    return {};
}

std::pair<int, int> LevelSettings::MainCacheRange() { return {MainCache().curMinLevel, MainCache().curMaxLevel}; }
std::pair<int, int> LevelSettings::LookupCacheRange() { return {LookupCache().curMinLevel, LookupCache().curMaxLevel}; }

void LevelSettings::ClearCaches() {
    MainCache() = {};
    LookupCache() = {};
    // Forgetting the failures lets the next look-up try those blocks again.
    FailedBlocks().clear();
}

}  // namespace brenlow::game
