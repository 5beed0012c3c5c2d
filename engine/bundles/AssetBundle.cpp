/*
 * Reads a zip archive into memory, checks it, and builds prefab objects from it on request.
 * LoadFromFile passes the file's bytes to LoadFromMemory, which unpacks the entries into mFiles
 * and takes the single asset's name from prefab.json. LoadAsset then gives PrefabReader that JSON
 * and a lookup over the bundle's files. Unload empties the bundle and can destroy the objects made
 * from it; after that LoadAsset fails. A file-wide counter follows how many bundles are open.
 */
#include "engine/bundles/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/bundles/AssetLoaders.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"

namespace engine {

namespace {

// Goes up when LoadFromMemory creates a bundle and down once per bundle, in Unload or else in the
// destructor.
int gOpen = 0;
// Both limits are inclusive: an entry of exactly 64 MiB passes, one byte more is refused.
constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;  // a level bundle is tens of kilobytes
constexpr std::uint64_t kMaxBundleBytes = 128ull << 20;  // all entries together, unpacked

std::string Lower(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Entry names must stay inside the archive's own tree.
bool SafeEntryName(const std::string& n) {
    if (n.empty() || n.front() == '/' || n.find('\\') != std::string::npos || n.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // Compares whole path parts, so "a/../b" is refused at its second part while "a..b/c" passes.
    while (start <= n.size()) {
        const std::size_t slash = n.find('/', start);
        const std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

int AssetBundle::OpenCount() { return gOpen; }

AssetBundle::~AssetBundle() {
    // Also runs for a bundle dropped halfway through LoadFromMemory, so failed loads leave the
    // count balanced.
    if (!mUnloaded) --gOpen;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string bytes;
    if (!Files::ReadAll(path, bytes)) {
        Log::Error("[AssetBundle] cannot read bundle file " + path);
        return nullptr;
    }
    return LoadFromMemory(bytes, path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::string& bytes, const std::string& name) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads `bytes` in place, so the archive must
    // be closed before this function returns.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) {
        Log::Error("[AssetBundle] " + name + ": " + zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    // Consistency checks catch truncated archives whose directory still reads.
    zip_t* zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        Log::Error("[AssetBundle] " + name + " is not a bundle archive (" + zip_error_strerror(&error) + ")");
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and zip_discard releases it.
        zip_source_free(src);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    ++gOpen;
    bundle->mName = name;
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    // Declared sizes are summed before anything is unpacked, so many small archive entries that each
    // unpack to a lot (a zip bomb) are refused without taking the memory.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
        // Capping each size keeps the sum from wrapping: a declared size of 2^64 - 1 counts as
        // 134217729, already one over the limit of 134217728.
        total += std::min<std::uint64_t>(st.size, kMaxBundleBytes + 1);
        if (total > kMaxBundleBytes) {
            Log::Error("[AssetBundle] " + name + ": refusing a bundle that unpacks to more than " +
                       std::to_string(kMaxBundleBytes >> 20) + " MB");
            zip_discard(zip);
            return nullptr;
        }
    }
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        std::string entry = st.name;
        if (!entry.empty() && entry.back() == '/') continue;  // folder entries
        if (!SafeEntryName(entry) || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) {
            Log::Error("[AssetBundle] " + name + ": refusing entry \"" + entry + "\"");
            ok = false;
            break;
        }
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        std::string data(static_cast<std::size_t>(st.size), '\0');
        // An empty entry skips the read and counts as 0 bytes, which matches its declared size.
        const zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
        zip_fclose(f);
        // Catches both a read error (-1) and an entry shorter than declared.
        if (got != static_cast<zip_int64_t>(st.size)) {
            ok = false;
            break;
        }
        // If two entries share a name, the later one replaces the earlier.
        bundle->mFiles[entry] = std::move(data);
    }
    zip_discard(zip);
    if (!ok) {
        Log::Error("[AssetBundle] " + name + " is damaged (an entry cannot be read)");
        return nullptr;
    }
    auto prefab = bundle->mFiles.find("prefab.json");
    if (prefab == bundle->mFiles.end()) {
        Log::Error("[AssetBundle] " + name + " holds no prefab.json");
        return nullptr;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested below.
    const auto doc = nlohmann::json::parse(prefab->second, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object() ||
        !doc["root"].contains("name") || !doc["root"]["name"].is_string()) {
        Log::Error("[AssetBundle] " + name + ": prefab.json has no named root object");
        return nullptr;
    }
    bundle->mAssetName = doc["root"]["name"].get<std::string>();
    return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    if (mUnloaded) return {};
    return {mAssetName};
}

std::vector<std::string> AssetBundle::FileNames() const {
    std::vector<std::string> names;
    for (const auto& [n, d] : mFiles) names.push_back(n);
    return names;
}

std::shared_ptr<PrefabAsset> AssetBundle::LoadAsset(const std::string& assetName) {
    if (mUnloaded) {
        Log::Error("[AssetBundle] " + mName + " is unloaded; cannot load \"" + assetName + "\"");
        return nullptr;
    }
    // Case is ignored, so "LEVEL" finds "Level".
    if (Lower(assetName) != Lower(mAssetName)) {
        Log::Error("[AssetBundle] " + mName + " holds no asset named \"" + assetName + "\"");
        return nullptr;
    }
    // Assets are looked up in this bundle's own files; the loaders copy what they need.
    auto files = std::make_shared<std::map<std::string, std::string>>(mFiles);
    FieldContext ctx = AssetLoaders::MakeContext([files](const std::string& path, std::string& bytes) {
        auto it = files->find(path);
        if (it == files->end()) return false;
        bytes = it->second;
        return true;
    });
    GameObject* root = PrefabReader::Read(mFiles.at("prefab.json"), mName, ctx);
    if (!root) return nullptr;
    auto asset = std::make_shared<PrefabAsset>(root, mAssetName);
    // Held weakly: the caller's pointer keeps the asset alive, and each call builds a new one.
    mLoaded.push_back(asset);
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (mUnloaded) return;
    // Set before the count drops, so a second Unload or the destructor does not lower it again.
    mUnloaded = true;
    --gOpen;
    mFiles.clear();
    if (unloadAllLoadedObjects) {
        for (auto& weak : mLoaded) {
            // Assets their callers have already released no longer lock and are skipped.
            if (auto asset = weak.lock()) {
                if (GameObject* root = asset->Root()) DestroyImmediate(root);
            }
        }
    }
    mLoaded.clear();
}

}  // namespace engine
