/*
 * Turns an object tree into prefab JSON text in two walks. The first gives every object an id, and
 * the second writes the objects recursively. Ids must be complete before writing starts, because a
 * field may refer to an object that is written later. Registered types supply the component fields
 * through their write functions.
 */
#include "engine/prefab/PrefabWriter.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::ordered_json;

// Numbers the tree parent first: the root is "o1", its first child "o2", and that child's own
// children come before the root's second child. The map's size serves as the counter.
void NumberIds(const GameObject* go, std::unordered_map<ObjectId, std::string>& ids) {
    std::string id = "o";
    id += std::to_string(ids.size() + 1);
    ids[go->Id()] = std::move(id);
    for (Transform* c : go->GetTransform()->Children()) NumberIds(c->GetGameObject(), ids);
}

// Rotations come back from quaternions with float noise; a few decimals keep files stable.
float Tidy(float v) {
    const float r = std::round(v * 10000.0f) / 10000.0f;
    return (r == 0.0f || r == 360.0f) ? 0.0f : r;
}

ordered_json Vec(Vector3 v) { return ordered_json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

// Writes one object and everything below it. Tag, layer and active appear only when they differ
// from "Untagged", 0 and true. The ordered JSON type keeps members in the order they are added
// here.
ordered_json WriteObject(const GameObject* go, const FieldContext& ctx, const std::unordered_map<ObjectId, std::string>& ids) {
    ordered_json node;
    node["name"] = go->Name();
    // at() throws for an unknown id, so the tree must not gain objects between numbering and
    // writing.
    node["id"] = ids.at(go->Id());
    if (go->Tag() != "Untagged") node["tag"] = go->Tag();
    if (go->Layer() != 0) node["layer"] = go->Layer();
    if (!go->ActiveSelf()) node["active"] = false;
    const Transform* t = go->GetTransform();
    const ComponentType* tType = ComponentRegistry::Of(*t);
    ordered_json tr{{"position", Vec(t->LocalPosition())}, {"rotation", Vec(t->LocalEulerAngles())}, {"scale", Vec(t->LocalScale())}};
    if (tType && tType->name == "RectTransform") {
        for (const FieldInfo& f : tType->fields) tr[f.name] = f.write(*t, ctx);
        node["rectTransform"] = tr;
    } else {
        node["transform"] = tr;
    }
    ordered_json comps = ordered_json::array();
    for (const auto& c : go->Components()) {
        // The transform is also in the component list but has been written above, and the reader
        // refuses transform types under "components".
        if (c.get() == t) continue;
        const ComponentType* type = ComponentRegistry::Of(*c);
        if (!type) {
            Log::Warning("[Prefab] a component of \"" + go->Name() + "\" has no registered type; it is not written");
            continue;
        }
        ordered_json fields = ordered_json::object();
        for (const FieldInfo& f : type->fields) fields[f.name] = f.write(*c, ctx);
        ordered_json entry{{"type", type->name}};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->Enabled()) entry["enabled"] = false;
        entry["fields"] = fields;
        comps.push_back(entry);
    }
    node["components"] = comps;
    ordered_json children = ordered_json::array();
    for (Transform* c : t->Children()) children.push_back(WriteObject(c->GetGameObject(), ctx, ids));
    node["children"] = children;
    return node;
}

}  // namespace

std::string PrefabWriter::Write(const GameObject* root, const FieldContext& assets) {
    if (!root) return {};
    std::unordered_map<ObjectId, std::string> ids;
    NumberIds(root, ids);
    FieldContext ctx = assets;
    // The lambda refers to the local id map, so this context must not outlive the call. An object
    // outside the written tree gets an empty name.
    ctx.objectRefName = [&ids](ObjectId id) -> std::string {
        auto it = ids.find(id);
        return it == ids.end() ? std::string() : it->second;
    };
    ordered_json doc{{"prefab", 1}, {"root", WriteObject(root, ctx, ids)}};
    return doc.dump(1) + "\n";
}

}  // namespace engine
