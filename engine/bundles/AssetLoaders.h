#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FieldContext.h"

namespace engine {

/// Turns the bytes of a picture or sound into an engine asset, by kind ("sprite", "audio").
/// The render and audio modules register their loaders at start-up; bundles and package prefabs use them.
class AssetLoaders {
public:
    /// Makes an asset from its bytes; `path` is its name inside the bundle or package (for logs and types).
    using Loader = std::function<std::shared_ptr<void>(const std::string& path, const std::string& bytes)>;
    /// Reads the bytes of an asset by path; false when there is no such file.
    using FileSource = std::function<bool(const std::string& path, std::string& bytes)>;

    /// Registers (or replaces) the loader of a kind.
    static void Register(const std::string& kind, Loader loader);
    /// True when a loader of this kind is registered.
    static bool Has(const std::string& kind);
    /// Loads an asset; null with an error line when the kind is unknown, the file missing or the bytes bad.
    static std::shared_ptr<void> Load(const std::string& kind, const std::string& path, const FileSource& files);
    /// The path an asset was loaded from ("" for assets made otherwise).
    static std::string PathOf(const void* asset);
    /// Forgets the paths of assets that no longer exist; returns how many were dropped.
    static std::size_t PruneExpired();
    /// A field context whose loadAsset reads from `files` and whose assetPath names loaded assets.
    static FieldContext MakeContext(FileSource files);
};

}  // namespace engine
