#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fuzz targets, one file each under fuzz/targets/.
namespace quarrow::fuzz {

/// Quiet logging: the console off, so a target spends its time in the parser.
void QuietSetup();
/// QuietSetup, then the engine's and the game's component types and loaders (prefabs, bundles).
void ComponentSetup();
/// A folder of this process for the targets that need files (made once).
const std::string& ScratchFolder();
/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

int FuzzConfiguration(const std::uint8_t* data, std::size_t size);
int FuzzCatalogueBlock(const std::uint8_t* data, std::size_t size);
int FuzzLanguageTable(const std::uint8_t* data, std::size_t size);
int FuzzLanguageFile(const std::uint8_t* data, std::size_t size);
int FuzzBuildSettings(const std::uint8_t* data, std::size_t size);
int FuzzPrefab(const std::uint8_t* data, std::size_t size);
int FuzzBundle(const std::uint8_t* data, std::size_t size);
int FuzzManifest(const std::uint8_t* data, std::size_t size);
int FuzzLateEvents(const std::uint8_t* data, std::size_t size);
int FuzzOutboxReopen(const std::uint8_t* data, std::size_t size);
int FuzzReportQueue(const std::uint8_t* data, std::size_t size);
int FuzzScenarioScript(const std::uint8_t* data, std::size_t size);
int FuzzLaunchOptions(const std::uint8_t* data, std::size_t size);
int FuzzIsoDates(const std::uint8_t* data, std::size_t size);
int FuzzSvgPicture(const std::uint8_t* data, std::size_t size);
int FuzzUrl(const std::uint8_t* data, std::size_t size);

}  // namespace quarrow::fuzz
