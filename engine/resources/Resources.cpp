/*
 * Finds and reads text files below the assets folder. LoadText checks the path, lets ResolvePath
 * try the extensions in order, then hands the file found to ReadFile; Exists stops after the
 * lookup. Failures come back as an empty optional, and nothing is cached, so each call goes to the
 * file system again.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxResourceBytes = 64ull << 20;

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. After a trailing
        // slash, start equals the path's length, where substr still gives an empty part rather
        // than throwing.
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

fs::path Resources::AssetsFolder() { return fs::path(Application::DataPath()) / "assets"; }

std::optional<fs::path> Resources::ResolvePath(std::string_view path, std::span<const std::string_view> extensions) {
    if (!IsSafePath(path)) {
        // The path is shown without any NUL so the line stays one readable line.
        std::string shown(path.substr(0, path.find('\0')));
        Log::Error("[Resources] refused resource path '" + shown + "': it must be relative, without '..' or NUL");
        return std::nullopt;
    }
    const fs::path base = AssetsFolder();
    for (std::string_view ext : extensions) {
        std::string name(path);
        // The extension is appended, not substituted, so "level.1" is looked up as "level.1.json".
        name += ext;
        fs::path file = base / name;
        std::error_code ec;
        // The error_code overload doesn't throw; a failed query counts as no file and the next
        // extension is tried.
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& file, std::string_view what) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxResourceBytes) {
        Log::Error("[Resources] cannot read " + std::string(what) + (ec ? "" : ": file too large"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[Resources] cannot open " + std::string(what));
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // If the file shrank after its size was taken, the read comes up short; trimming to gcount
    // drops the unread zero bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        Log::Error("[Resources] cannot read " + std::string(what));
        return std::nullopt;
    }
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafePath(path)) {
        // Handling refusal here keeps it to one error line; falling through would also log the "no
        // text resource" message below.
        ResolvePath(path, TextExtensions);  // logs the refusal
        return std::nullopt;
    }
    const auto file = ResolvePath(path, TextExtensions);
    if (!file) {
        Log::Error("[Resources] no text resource '" + std::string(path) + "' (looked for .json and .txt under " +
                   AssetsFolder().string() + ")");
        return std::nullopt;
    }
    return ReadFile(*file, "text resource '" + std::string(path) + "'");
}

bool Resources::Exists(std::string_view path) {
    // Testing the path first keeps Exists silent, because ResolvePath would log a refusal.
    return IsSafePath(path) && ResolvePath(path, TextExtensions).has_value();
}

}  // namespace engine
