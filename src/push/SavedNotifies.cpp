#include "push/SavedNotifies.h"

#include "engine/json/JsonRecord.h"

namespace brenlow::push {

std::string SavedNotifies::ToJson() const { return engine::JsonRecord::ToJson(*this); }

std::optional<SavedNotifies> SavedNotifies::FromJson(std::string_view text, std::string& error) {
    const std::optional<engine::OrderedJson> value = engine::JsonRecord::Parse(text, &error);
    if (!value) return std::nullopt;
    // An object without the list is not a saved week (a stray value under the key).
    if (!value->is_object() || !value->contains("SavedNotifiesList") || !(*value)["SavedNotifiesList"].is_array()) {
        error = "no SavedNotifiesList array";
        return std::nullopt;
    }
    SavedNotifies saved;
    if (!engine::JsonRecord::ReadInto(*value, saved, &error)) return std::nullopt;
    return saved;
}

}  // namespace brenlow::push
