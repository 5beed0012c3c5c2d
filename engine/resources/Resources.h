#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Resources of the application package: files under <Application::DataPath()>/assets/, named by
/// a relative path without extension ("platforms/android/GameConfig"). Paths that could leave the
/// package (absolute, with a ".." part, or holding a NUL) are refused with an error line.
class Resources {
public:
    /// Extensions a text resource may have, in the order they are tried.
    static constexpr std::array<std::string_view, 2> TextExtensions = {".json", ".txt"};

    /// The text of a text resource, or none (with one error line) if it is refused, missing or unreadable.
    /// A leading UTF-8 byte-order mark is dropped.
    static std::optional<std::string> LoadText(std::string_view path);
    /// True when a text resource exists under the path (no log line for a missing one).
    static bool Exists(std::string_view path);

    /// The package's assets folder.
    static std::filesystem::path AssetsFolder();
    /// The first existing regular file among `path` + each extension under the assets folder, or
    /// none. A refused path logs an error line; a missing file logs nothing.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view path,
                                                            std::span<const std::string_view> extensions);
    /// ResolvePath with a braced list of extensions.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view path,
                                                            std::initializer_list<std::string_view> extensions) {
        return ResolvePath(path, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }
    /// True for a non-empty relative path without ".." parts or NUL characters.
    static bool IsSafePath(std::string_view path);
    /// Reads a whole file as text (UTF-8 BOM dropped), or none with an error line naming `what`.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string_view what);
};

}  // namespace engine
