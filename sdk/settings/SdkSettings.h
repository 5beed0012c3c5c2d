#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// The behaviour of the SDK stand-ins, from the launcher's `--sdk FILE`: one JSON object with a
/// section per SDK ("mediation", …), each read by that SDK's settings type. A file is taken whole
/// or not at all: an unknown section, an unknown member or a malformed value refuses it with one
/// line and changes nothing. Sections the file leaves out keep their defaults. SdkSettings.cpp
/// holds the table of sections; a new SDK adds one row there.
class SdkSettings {
public:
    SdkSettings() = delete;

    /// Bytes a settings file may have.
    static constexpr std::size_t MaxFileBytes = 256 * 1024;

    /// Reads the file at `path` and applies it; false with `error` set to one line otherwise.
    static bool LoadFile(const std::string& path, std::string& error);
    /// Applies a settings text; false with `error` set to one line (nothing is changed then).
    static bool Apply(std::string_view text, std::string& error);
    /// Every section back to its defaults.
    static void ResetAll();
    /// The sections a file may hold, in table order.
    static std::vector<std::string> SectionNames();
};

}  // namespace sdk
