/*
 * Turns an index into JSON text and back; both directions spell the same key names, so a key
 * renamed in one has to be renamed in the other. Reading checks the document's outline first, then
 * fills a local index entry by entry.
 */
#include "content/levelgen/LevelIndex.h"

#include <nlohmann/json.hpp>

namespace levelgen {

std::string LevelIndex::ToText() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelIndexEntry& e : Levels) {
        levels.push_back({{"lvl", e.Level},           {"scene", e.Scene},   {"tutorial", e.Tutorial},
                          {"family", e.Family},       {"subject", e.Subject}, {"ship", e.Ship},
                          {"targets", e.Targets},     {"difficulty", e.Difficulty}});
    }
    // ordered_json keeps keys in the order given here, so equal indexes give identical text.
    nlohmann::ordered_json doc{{"seed", Seed},
                               {"firstDownloadableLevel", FirstDownloadableLevel},
                               {"fingerTolerance", FingerTolerance},
                               {"levels", levels}};
    return doc.dump(1) + "\n";
}

bool LevelIndex::Parse(const std::string& text, LevelIndex& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "levels.json is not an index of levels";
        return false;
    }
    // Filled aside, so a failure half way through the list leaves the caller's index as it was.
    LevelIndex idx;
    try {
        idx.Seed = doc.value("seed", std::uint64_t{0});
        idx.FirstDownloadableLevel = doc.value("firstDownloadableLevel", 16);
        idx.FingerTolerance = doc.value("fingerTolerance", 18.0);
        // The level number and scene are required, so at() throws without them; the other fields
        // fall back to defaults. A string where a number belongs throws too, and the handler below
        // turns it into the error text.
        for (const auto& l : doc["levels"]) {
            LevelIndexEntry e;
            e.Level = l.at("lvl").get<int>();
            e.Scene = l.at("scene").get<std::string>();
            e.Tutorial = l.value("tutorial", false);
            e.Family = l.value("family", "");
            e.Subject = l.value("subject", "");
            e.Ship = l.value("ship", "");
            e.Targets = l.value("targets", 0);
            e.Difficulty = l.value("difficulty", 0.0);
            idx.Levels.push_back(std::move(e));
        }
    } catch (const nlohmann::json::exception& ex) {
        error = std::string("levels.json has a malformed entry: ") + ex.what();
        return false;
    }
    out = std::move(idx);
    return true;
}

}  // namespace levelgen
