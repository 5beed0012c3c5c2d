/*
 * Keeps a process-wide table of loaders by kind and a record of which path each live asset came
 * from. Load reads bytes through the caller's file source, passes them to the kind's loader and
 * records the result, which PathOf later looks up by address. MakeContext wraps both for code that
 * reads prefabs, adding a cache.
 */
#include "engine/bundles/AssetLoaders.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {

namespace {
struct LoaderState {
    std::map<std::string, AssetLoaders::Loader> loaders;
    // Weak table: a destroyed asset leaves a stale entry that PathOf never matches with a live pointer
    // because entries are dropped when their weak pointer has expired.
    std::unordered_map<const void*, std::pair<std::weak_ptr<void>, std::string>> paths;
};
LoaderState& L() {
    static LoaderState state;
    return state;
}
}  // namespace

void AssetLoaders::Register(const std::string& kind, Loader loader) { L().loaders[kind] = std::move(loader); }

bool AssetLoaders::Has(const std::string& kind) { return L().loaders.count(kind) > 0; }

std::shared_ptr<void> AssetLoaders::Load(const std::string& kind, const std::string& path, const FileSource& files) {
    auto it = L().loaders.find(kind);
    if (it == L().loaders.end()) {
        Log::Error("[AssetLoaders] no loader for assets of kind \"" + kind + "\" (" + path + ")");
        return nullptr;
    }
    std::string bytes;
    // An empty file source counts as a missing file; calling an empty std::function would throw.
    if (!files || !files(path, bytes)) {
        Log::Error("[AssetLoaders] missing asset \"" + path + "\"");
        return nullptr;
    }
    std::shared_ptr<void> asset = it->second(path, bytes);
    if (!asset) {
        Log::Error("[AssetLoaders] could not read " + kind + " \"" + path + "\"");
        return nullptr;
    }
    // Pruning on each successful load keeps the table from growing with dead assets. The
    // assignment below overwrites an entry already stored for the same address.
    PruneExpired();
    L().paths[asset.get()] = {asset, path};
    return asset;
}

std::size_t AssetLoaders::PruneExpired() {
    auto& paths = L().paths;
    std::size_t dropped = 0;
    for (auto p = paths.begin(); p != paths.end();) {
        if (p->second.first.expired()) {
            p = paths.erase(p);
            ++dropped;
        } else {
            ++p;
        }
    }
    return dropped;
}

std::string AssetLoaders::PathOf(const void* asset) {
    auto& paths = L().paths;
    auto it = paths.find(asset);
    // An expired entry may remain until the next prune, and its address may since belong to
    // another object, so it yields an empty path.
    if (it == paths.end() || it->second.first.expired()) return {};
    return it->second.second;
}

FieldContext AssetLoaders::MakeContext(FileSource files) {
    FieldContext ctx;
    // One cache per context: a picture used by many objects of one prefab is loaded once.
    auto cache = std::make_shared<std::map<std::pair<std::string, std::string>, std::shared_ptr<void>>>();
    ctx.loadAsset = [files = std::move(files), cache](const std::string& kind, const std::string& path) {
        auto key = std::make_pair(kind, path);
        auto it = cache->find(key);
        if (it != cache->end()) return it->second;
        auto asset = Load(kind, path, files);
        // Failures are not cached, so a later reference to the same path tries again. Cached
        // assets stay alive as long as a copy of this function does.
        if (asset) (*cache)[key] = asset;
        return asset;
    };
    ctx.assetPath = [](const void* asset) { return PathOf(asset); };
    return ctx;
}

}  // namespace engine
