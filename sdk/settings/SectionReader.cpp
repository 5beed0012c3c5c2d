/*
 * Copies checked members of one JSON section into the caller's variables and keeps a single error
 * for the end. Each getter fetches its value through Member, which also notes the name as asked
 * for, and writes its output once the value has passed. After the first failure Member returns
 * null, so later getters leave their outputs alone. Finish has to come after the getters, because
 * it compares the object's keys with the names noted so far.
 */
#include "sdk/settings/SectionReader.h"

#include <cmath>

namespace sdk {

namespace {

// A member name as a message may show it: one line, at most 64 bytes.
std::string Shown(std::string_view name) {
    std::string out;
    for (const char c : name.substr(0, 64)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    // A name of 70 bytes shows its first 64 followed by three dots.
    return name.size() > 64 ? out + "..." : out;
}

}  // namespace

// The object is held by reference, so the JSON must outlive the reader.
SectionReader::SectionReader(std::string section, const engine::OrderedJson& object)
    : mSection(std::move(section)), mObject(object) {}

const engine::OrderedJson* SectionReader::Member(std::string_view name) {
    // Finish reports a key missing from this set as unknown, so a section must call a getter for
    // each member it allows.
    mAsked.emplace(name);
    if (!mError.empty() || !mObject.is_object()) return nullptr;
    const auto it = mObject.find(std::string(name));
    return it == mObject.end() ? nullptr : &*it;
}

void SectionReader::Fail(std::string_view name, std::string_view expected) {
    if (mError.empty()) mError = mSection + "." + std::string(name) + ": expected " + std::string(expected);
}

void SectionReader::Bool(std::string_view name, bool& out) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    if (!j->is_boolean()) return Fail(name, "true or false");
    out = j->get<bool>();
}

void SectionReader::Number(std::string_view name, double& out, double min, double max) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    const std::string range = "a number from " + engine::JsonRecord::Dump(min) + " to " + engine::JsonRecord::Dump(max);
    if (!j->is_number()) return Fail(name, range);
    const double v = j->get<double>();
    // NaN compares false with both limits, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < min || v > max) return Fail(name, range);
    out = v;
}

void SectionReader::Integer(std::string_view name, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (j->is_number_unsigned()) {
        const auto v = j->get<std::uint64_t>();
        // Unsigned values are compared as unsigned, so 18446744073709551615 is refused instead of
        // wrapping to -1 in the cast below. A negative max is caught first, since converting it
        // would give a huge limit. A min of 0 or less needs no test here.
        if (max < 0 || v > static_cast<std::uint64_t>(max) || (min > 0 && v < static_cast<std::uint64_t>(min)))
            return Fail(name, range);
        out = static_cast<std::int64_t>(v);
        return;
    }
    // A value held as floating point is refused even when it is whole, such as 3.0.
    if (!j->is_number_integer()) return Fail(name, range);
    const auto v = j->get<std::int64_t>();
    if (v < min || v > max) return Fail(name, range);
    out = v;
}

void SectionReader::Text(std::string_view name, std::string& out, std::size_t maxLength) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    // The limit counts bytes, not characters, so a two-byte UTF-8 letter uses up two.
    if (!j->is_string() || j->get_ref<const std::string&>().size() > maxLength)
        return Fail(name, "a text of at most " + std::to_string(maxLength) + " bytes");
    out = j->get<std::string>();
}

void SectionReader::Choice(std::string_view name, int& out, std::initializer_list<std::string_view> choices) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    std::string expected;
    int index = 0;
    for (std::string_view c : choices) {
        if (j->is_string() && j->get_ref<const std::string&>() == c) {
            out = index;
            return;
        }
        // The message grows along with the search: choices a, b and c end up as "a", "b" or "c". A
        // value that is not a string matches none of them and gets the same message.
        expected += (index == 0 ? "" : index + 1 == static_cast<int>(choices.size()) ? " or " : ", ");
        expected += "\"" + std::string(c) + "\"";
        ++index;
    }
    Fail(name, expected);
}

void SectionReader::Probability(std::string_view name, double& out) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    if (j->is_boolean()) {
        out = j->get<bool>() ? 1.0 : 0.0;
        return;
    }
    // Anything that is not a number becomes -1, which the range test below then refuses.
    const double v = j->is_number() ? j->get<double>() : -1.0;
    if (!std::isfinite(v) || v < 0 || v > 1) return Fail(name, "true, false or a probability from 0 to 1");
    out = v;
}

void SectionReader::SecondsRange(std::string_view name, double& low, double& high, double max) {
    const engine::OrderedJson* j = Member(name);
    if (!j) return;
    const std::string expected = "seconds from 0 to " + engine::JsonRecord::Dump(max) + ", or a range [low, high] of them";
    auto seconds = [max](const engine::OrderedJson& v, double& s) {
        if (!v.is_number()) return false;
        s = v.get<double>();
        return std::isfinite(s) && s >= 0 && s <= max;
    };
    double a = 0, b = 0;
    if (j->is_number()) {
        if (!seconds(*j, a)) return Fail(name, expected);
        low = high = a;
        return;
    }
    // The size is tested before the elements are touched, and the outputs are written after both
    // ends have passed. [2, 5] gives low 2 and high 5, while [5, 2] is refused and changes
    // neither.
    if (!j->is_array() || j->size() != 2 || !seconds((*j)[0], a) || !seconds((*j)[1], b) || a > b) return Fail(name, expected);
    low = a;
    high = b;
}

std::string SectionReader::Finish() const {
    if (!mError.empty()) return mError;
    if (!mObject.is_object()) return mSection + ": expected an object";
    for (const auto& [key, value] : mObject.items()) {
        if (!mAsked.contains(key)) return mSection + ": unknown member \"" + Shown(key) + "\"";
    }
    return "";
}

}  // namespace sdk
