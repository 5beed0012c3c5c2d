#pragma once

#include <optional>
#include <string>

namespace brenlow::game {

/// Reads the number of a target spot from its object name: the name is split at "_", the second piece
/// is cut before its first ".", lower-cased, stripped of every "id" and of surrounding blanks, and read
/// as a decimal integer ("circle_id12" → 12, "collider_ID3.old" → 3).
class TargetNameRule {
public:
    /// The number under which a target's misses are counted when its name breaks the rule.
    static constexpr int kUnnamedTargetId = -1;

    /// The target number, or none when the name does not follow the rule.
    static std::optional<int> Parse(const std::string& name);
};

}  // namespace brenlow::game
