/*
 * Wraps an existing font file's path in a handle with a fresh id; the font data itself is not read
 * here.
 */
#include "engine/render/Font.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Font: no font file at " + path);
        return nullptr;
    }
    // Counts loads, not paths: loading one path twice gives two fonts with different ids.
    static std::atomic<std::uint64_t> next{1};
    std::shared_ptr<Font> f(new Font());
    f->mPath = path;
    f->mId = next++;
    return f;
}

}  // namespace engine
