/*
 * Packs a folder into a zip bundle and writes a manifest beside it. PackToMemory lists the files,
 * builds the archive in a temporary file with libzip and reads it back as bytes. Pack opens those
 * bytes as a bundle to obtain the asset names, and only then writes the two output files.
 */
#include "engine/bundles/BundleWriter.h"

#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
// Together with the process id this gives each call its own temporary file name.
std::atomic<int> sCounter{0};

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // Directory iteration has no defined order, so sorting is needed for the same folder to give
    // the same archive.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string BundleWriter::PackToMemory(const std::string& folder) {
    const std::vector<std::string> files = ListFiles(folder);
    // Names are relative to the folder, so only a prefab.json at its top level counts.
    if (std::find(files.begin(), files.end(), "prefab.json") == files.end()) {
        Log::Error("[BundleWriter] " + folder + " holds no prefab.json");
        return {};
    }
    const std::string tmp = (fs::temp_directory_path() / ("quarrow-bundle-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++) + ".zip")).string();
    int err = 0;
    zip_t* zip = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) {
        Log::Error("[BundleWriter] cannot create " + tmp);
        return {};
    }
    std::vector<std::string> contents;  // libzip reads the buffers at close time
    // Reserving keeps the strings in place: growth would move them, and short strings store their
    // characters inside the object, leaving libzip with dangling pointers.
    contents.reserve(files.size());
    bool ok = true;
    for (const std::string& name : files) {
        std::string data;
        if (!Files::ReadAll(folder + "/" + name, data)) {
            ok = false;
            break;
        }
        contents.push_back(std::move(data));
        zip_source_t* src = zip_source_buffer(zip, contents.back().data(), contents.back().size(), 0);
        const zip_int64_t index = src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful zip_file_add takes over the source, so it is freed here only when
            // adding failed.
            if (src) zip_source_free(src);
            ok = false;
            break;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, 0x21, 0);  // 1980-01-01: stable output
    }
    if (!ok) {
        zip_discard(zip);
        Log::Error("[BundleWriter] cannot add the files of " + folder);
        return {};
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        Log::Error("[BundleWriter] cannot write " + tmp);
        return {};
    }
    std::string bytes;
    const bool read = Files::ReadAll(tmp, bytes);
    // Deleted before the read result is checked, so the temporary file goes in both cases.
    Files::Delete(tmp);
    if (!read) return {};
    return bytes;
}

bool BundleWriter::Pack(const std::string& folder, const std::string& outPath) {
    const std::string bytes = PackToMemory(folder);
    if (bytes.empty()) return false;
    auto bundle = AssetBundle::LoadFromMemory(bytes, outPath);
    if (!bundle) return false;
    const BundleManifest manifest = BundleManifest::Of(bytes, bundle->GetAllAssetNames());
    // The manifest is written only after the bundle itself has been written.
    if (!Files::WriteAtomic(outPath, bytes) || !Files::WriteAtomic(outPath + ".manifest", manifest.ToText())) {
        Log::Error("[BundleWriter] cannot write " + outPath);
        return false;
    }
    return true;
}

}  // namespace engine
