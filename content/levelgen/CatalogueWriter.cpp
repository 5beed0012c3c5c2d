#include "content/levelgen/CatalogueWriter.h"

#include <nlohmann/json.hpp>

#include "content/levelgen/LevelWriter.h"

namespace levelgen {

std::vector<std::pair<std::string, std::string>> CatalogueWriter::Blocks(const std::vector<CatalogueEntry>& entries) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t start = 0; start < entries.size(); start += BlockSize) {
        int first = static_cast<int>(start) + 1;
        int last = first + BlockSize - 1;
        // One entry a line; the game strips line feeds before parsing, and no value holds one.
        std::string text = "{\"LevelsDiff\": [\n";
        for (size_t i = start; i < entries.size() && i < start + BlockSize; ++i) {
            nlohmann::ordered_json e{{"lvl", entries[i].Level}, {"scene", entries[i].Scene}, {"tutorlevel", entries[i].Tutorial ? 1 : 0}};
            text += "  " + e.dump() + (i + 1 < entries.size() && i + 1 < start + BlockSize ? ",\n" : "\n");
        }
        text += "]}\n";
        // The game reads the blocks as JSON text resources, which it finds by their ".json" extension.
        out.emplace_back("LevelSettings_" + std::to_string(first) + "_" + std::to_string(last) + ".json", std::move(text));
    }
    return out;
}

bool CatalogueWriter::Write(const std::string& dir, const std::vector<CatalogueEntry>& entries, std::string& error) {
    for (const auto& [name, text] : Blocks(entries)) {
        if (!LevelWriter::WriteText(dir + "/" + name, text, error)) return false;
    }
    return true;
}

}  // namespace levelgen
