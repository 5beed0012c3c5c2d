#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PrefabAsset;

/// A single-file archive holding one prefab (`prefab.json`, its asset named after its root object) and
/// the pictures and sounds it references. Opening reads the whole archive; the bundle can be unloaded
/// while what was loaded from it lives on.
class AssetBundle {
public:
    /// Opens a bundle from its bytes; null with one error line when they are not a whole bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::string& bytes, const std::string& name);
    /// Opens a bundle file (plain path); null with one error line on failure.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);

    /// The bundle's name (its address or the name given).
    const std::string& Name() const { return mName; }
    /// Sets the bundle's name.
    void SetName(std::string name) { mName = std::move(name); }
    /// Names of the loadable assets (the prefab's root name).
    std::vector<std::string> GetAllAssetNames() const;
    /// Every file of the archive (for tools).
    std::vector<std::string> FileNames() const;
    /// Loads the named asset (case-insensitive) as a template tree; null with an error line when absent.
    std::shared_ptr<PrefabAsset> LoadAsset(const std::string& assetName);
    /// Drops the archive's bytes; with `unloadAllLoadedObjects` also destroys templates loaded from it.
    void Unload(bool unloadAllLoadedObjects);
    /// True after Unload.
    bool IsUnloaded() const { return mUnloaded; }
    /// Number of bundles open right now.
    static int OpenCount();

    ~AssetBundle();

private:
    AssetBundle() = default;
    std::string mName;
    std::string mAssetName;
    std::map<std::string, std::string> mFiles;
    std::vector<std::weak_ptr<PrefabAsset>> mLoaded;
    bool mUnloaded = false;
};

}  // namespace engine
