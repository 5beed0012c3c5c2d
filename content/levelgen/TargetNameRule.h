#pragma once

#include <optional>
#include <string>

namespace levelgen {

/// The naming rule of target spots: the scene-object name is split at "_", the second piece is cut before its
/// first ".", lower-cased, stripped of every "id" and of surrounding blanks, and read as a decimal integer.
class TargetNameRule {
public:
    /// The target number, or none when the name does not follow the rule.
    static std::optional<int> Parse(const std::string& name);
    /// The name the generator gives target number n ("circle_id<n>").
    static std::string Make(int n);
};

}  // namespace levelgen
