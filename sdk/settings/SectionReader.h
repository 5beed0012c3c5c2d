#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// Reads one section of the SDK settings file member by member. Each getter leaves its output
/// alone when the member is absent and notes the first problem when it is malformed; Finish names
/// the first problem, or the first member no getter asked for. Messages name the section and the
/// member, never a value (a value may hold a secret).
class SectionReader {
public:
    /// A reader of `object` (a JSON object) for the section `section`.
    SectionReader(std::string section, const engine::OrderedJson& object);

    /// true or false.
    void Bool(std::string_view name, bool& out);
    /// A number from `min` to `max`.
    void Number(std::string_view name, double& out, double min, double max);
    /// A whole number from `min` to `max`.
    void Integer(std::string_view name, std::int64_t& out, std::int64_t min, std::int64_t max);
    /// A text of at most `maxLength` bytes.
    void Text(std::string_view name, std::string& out, std::size_t maxLength = 256);
    /// One of `choices`; `out` receives the index of the one given.
    void Choice(std::string_view name, int& out, std::initializer_list<std::string_view> choices);
    /// true, false or a probability 0..1; `out` receives 1 for true and 0 for false.
    void Probability(std::string_view name, double& out);
    /// A number of seconds from 0 to `max`, or a range [low, high] of them with low <= high.
    void SecondsRange(std::string_view name, double& low, double& high, double max);

    /// "" when every member was read and well formed, else one line "SECTION.MEMBER: …".
    std::string Finish() const;

private:
    const engine::OrderedJson* Member(std::string_view name);
    void Fail(std::string_view name, std::string_view expected);

    std::string mSection;
    const engine::OrderedJson& mObject;
    std::set<std::string, std::less<>> mAsked;
    std::string mError;
};

}  // namespace sdk
