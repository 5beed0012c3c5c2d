/*
 * Parses prefab JSON and builds the object tree it describes as a template, or logs one error and
 * returns null. The work runs in three passes over the same parsed document: objects with their
 * ids and transforms, then components, then component fields. The passes are linked by lists of
 * pending objects and components that point back into the JSON. This order means that every object
 * and component exists before a component field is read, so such a field may refer to something
 * further down the file. A failure in any pass stops the rest, and the partly built tree is
 * destroyed from its root.
 */
#include "engine/prefab/PrefabReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kMaxDepth = 256;

// An object already made, with the JSON it came from, waiting for its components. The node pointer
// borrows from the parsed document, which must outlive the reader and stay unmodified.
struct PendingObject {
    GameObject* go;
    const json* node;
    std::string path;
};

// Holds the state of a single read. The failure flag, ids and pending lists are not reset, so each
// document needs a new Reader.
class Reader {
public:
    Reader(const std::string& prefab, const FieldContext& assets) : mPrefab(prefab), mCtx(assets) {
        // The context is a private copy, so replacing its object lookup leaves the caller's
        // untouched. The lambda captures this, so a copied or moved Reader would still look ids up
        // in the old one.
        mCtx.resolveObject = [this](const std::string& id) -> GameObject* {
            auto it = mIds.find(id);
            return it == mIds.end() ? nullptr : it->second;
        };
    }

    GameObject* Run(const json& doc) {
        if (!doc.is_object()) return Fail("", "the document is not a JSON object");
        // The contains test must come first, because operator[] on a const json has undefined
        // behaviour for a missing key. The integer test also turns down 1.0, which parses as a
        // float.
        if (!doc.contains("prefab") || !doc["prefab"].is_number_integer() || doc["prefab"].get<std::int64_t>() != 1) {
            return Fail("", "\"prefab\": 1 is missing (unknown format version)");
        }
        if (!doc.contains("root") || !doc["root"].is_object()) return Fail("", "\"root\" object is missing");
        GameObject* root = nullptr;
        {
            // The scope covers only the making of objects and ends before any component is added.
            SceneManager::CreationScope scope(SceneManager::TemplateStore());
            root = MakeObject(doc["root"], nullptr, "", 0);
        }
        if (root && !mFailed) AddComponents();
        if (root && !mFailed) ReadFields();
        if (mFailed) {
            // Every object is attached below the first one as it is made, so destroying that one
            // removes the whole partial tree. It is null when the root itself was refused before
            // being made.
            if (mFirst) DestroyImmediate(mFirst);
            return nullptr;
        }
        return root;
    }

private:
    // Logs only the first failure and marks the read as failed for good. It returns null so that
    // callers can fail and return in one statement.
    GameObject* Fail(const std::string& path, const std::string& what) {
        if (!mFailed) Log::Error("[Prefab] " + mPrefab + ": " + (path.empty() ? "" : path + ": ") + what);
        mFailed = true;
        return nullptr;
    }

    // A missing key counts as success and leaves the caller's default in out; false means the
    // error has already been reported.
    bool ReadVec(const json& obj, const char* key, Vector3& out, const std::string& path) {
        if (!obj.contains(key)) return true;
        std::string error;
        if (!FieldTraits<Vector3>::Read(out, obj[key], mCtx, error)) {
            Fail(path, std::string("transform.") + key + ": " + error);
            return false;
        }
        return true;
    }

    // Makes one object and then its children, depth first. The object is attached to its parent
    // before its remaining members are checked, so that a later failure can still clean it up
    // through the root. Null means that Fail was already called.
    GameObject* MakeObject(const json& node, Transform* parent, const std::string& parentPath, int depth) {
        // Objects are read (and later copied and destroyed) recursively; a hostile file must not exhaust the stack.
        if (depth >= kMaxDepth) return Fail(parentPath, "objects are nested too deep (more than " + std::to_string(kMaxDepth) + " levels)");
        if (!node.is_object()) return Fail(parentPath, "a child is not an object");
        if (!node.contains("name") || !node["name"].is_string()) return Fail(parentPath, "an object has no \"name\"");
        const std::string name = node["name"].get<std::string>();
        // Used in error messages: a child "Wheel" of the root "Car" is reported as "Car/Wheel".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        static const char* known[] = {"name", "id", "tag", "layer", "active", "transform", "rectTransform", "components", "children"};
        // Unknown members are errors, so a misspelt key is reported instead of being silently
        // ignored. A new member must be added to this list as well as handled below.
        for (const auto& [key, value] : node.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Fail(path, "unknown member \"" + key + "\"");
        }
        const bool rect = node.contains("rectTransform");
        GameObject* go = nullptr;
        if (rect) {
            const ComponentType* rt = ComponentRegistry::FindByName("RectTransform");
            if (!rt || !rt->makeObject) return Fail(path, "rectTransform: the RectTransform type is not registered");
            go = rt->makeObject(name);
            if (parent) go->GetTransform()->SetParent(parent, false);
        } else {
            go = GameObject::Create(name, parent);
        }
        if (!mFirst) mFirst = go;
        if (node.contains("id")) {
            if (!node["id"].is_string()) return Fail(path, "\"id\" must be a text");
            const std::string id = node["id"].get<std::string>();
            // Ids are unique across the whole prefab, not just among siblings; emplace leaves the
            // first entry in place and reports the clash.
            if (!mIds.emplace(id, go).second) return Fail(path, "duplicate id \"" + id + "\"");
        }
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) return Fail(path, "\"tag\" must be a text");
            go->SetTag(node["tag"].get<std::string>());
        }
        if (node.contains("layer")) {
            // The range is checked on 64 bits before narrowing to int; otherwise a value such as
            // 4294967297 could wrap to 1 and pass.
            if (!node["layer"].is_number_integer() || node["layer"].get<std::int64_t>() < 0 || node["layer"].get<std::int64_t>() > 31) {
                return Fail(path, "\"layer\" must be a whole number 0..31");
            }
            go->SetLayer(node["layer"].get<int>());
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Fail(path, "\"active\" must be true or false");
            World::SetActiveSelfSilently(go, node["active"].get<bool>());
        }
        const json* t = rect ? &node["rectTransform"] : (node.contains("transform") ? &node["transform"] : nullptr);
        if (t) {
            if (!t->is_object()) return Fail(path, "the transform must be an object");
            Transform* tr = go->GetTransform();
            // Position and scale start from the object's current values, so leaving them out keeps
            // those; a missing rotation is set to zero.
            Vector3 pos = tr->LocalPosition(), rot{0, 0, 0}, scale = tr->LocalScale();
            if (!ReadVec(*t, "position", pos, path) || !ReadVec(*t, "rotation", rot, path) || !ReadVec(*t, "scale", scale, path)) {
                return nullptr;
            }
            tr->SetLocalPosition(pos);
            tr->SetLocalEulerAngles(rot);
            tr->SetLocalScale(scale);
            if (rect) {
                const ComponentType* rt = ComponentRegistry::Of(*tr);
                for (const auto& [key, value] : t->items()) {
                    // These three were applied above; every other key has to be a registered field
                    // of the transform's type.
                    if (key == "position" || key == "rotation" || key == "scale") continue;
                    const FieldInfo* f = rt ? rt->FindField(key) : nullptr;
                    if (!f) return Fail(path, "rectTransform: unknown field \"" + key + "\"");
                    std::string error;
                    if (!f->read(*tr, value, mCtx, error)) return Fail(path, "rectTransform." + key + ": " + error);
                }
            } else {
                for (const auto& [key, value] : t->items()) {
                    if (key != "position" && key != "rotation" && key != "scale") {
                        return Fail(path, "transform: unknown member \"" + key + "\"");
                    }
                }
            }
        }
        // Added before the children are visited, so the list runs parent first, in file order
        // among siblings.
        mObjects.push_back({go, &node, path});
        if (node.contains("children")) {
            if (!node["children"].is_array()) return Fail(path, "\"children\" must be a list");
            for (const json& child : node["children"]) {
                if (!MakeObject(child, go->GetTransform(), path, depth + 1)) return nullptr;
            }
        }
        return go;
    }

    // Adds the components of all objects but leaves their fields for ReadFields. Returning early
    // is enough on error, since Run checks the failure flag.
    void AddComponents() {
        for (const PendingObject& o : mObjects) {
            if (!o.node->contains("components")) continue;
            const json& list = (*o.node)["components"];
            if (!list.is_array()) {
                Fail(o.path, "\"components\" must be a list");
                return;
            }
            for (const json& c : list) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Fail(o.path, "a component has no \"type\"");
                    return;
                }
                const std::string typeName = c["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::FindByName(typeName);
                // A transform is refused here because each object already received one when it was
                // made.
                if (!type || type->isTransform) {
                    Fail(o.path, "unknown component type \"" + typeName + "\"");
                    return;
                }
                Component* comp = type->add(o.go);
                if (c.contains("enabled")) {
                    // The component is already attached when this check fails; it goes away with
                    // the tree.
                    auto* b = dynamic_cast<Behaviour*>(comp);
                    if (!c["enabled"].is_boolean() || !b) {
                        Fail(o.path, typeName + ".enabled: expected true or false on a behaviour");
                        return;
                    }
                    b->SetEnabled(c["enabled"].get<bool>());
                }
                mComponents.push_back({comp, type, &c, o.path});
            }
        }
    }

    // Runs last, when all ids are known and all components exist. A component without "fields"
    // keeps the values it was created with.
    void ReadFields() {
        for (const PendingComponent& pc : mComponents) {
            for (const auto& [key, value] : pc.node->items()) {
                if (key != "type" && key != "fields" && key != "enabled") {
                    Fail(pc.path, pc.type->name + ": unknown member \"" + key + "\"");
                    return;
                }
            }
            if (!pc.node->contains("fields")) continue;
            const json& fields = (*pc.node)["fields"];
            if (!fields.is_object()) {
                Fail(pc.path, pc.type->name + ": \"fields\" must be an object");
                return;
            }
            // nlohmann::json keeps object members sorted by key, so fields are applied in that
            // order and not as written in the file.
            for (const auto& [key, value] : fields.items()) {
                const FieldInfo* f = pc.type->FindField(key);
                if (!f) {
                    Fail(pc.path, pc.type->name + ": unknown field \"" + key + "\"");
                    return;
                }
                std::string error;
                if (!f->read(*pc.component, value, mCtx, error)) {
                    Fail(pc.path, pc.type->name + "." + key + ": " + error);
                    return;
                }
            }
        }
    }

    struct PendingComponent {
        Component* component;
        const ComponentType* type;
        const json* node;
        std::string path;
    };

    std::string mPrefab;
    FieldContext mCtx;
    bool mFailed = false;
    GameObject* mFirst = nullptr;  // the root, once made; destroyed with everything below it on failure
    std::unordered_map<std::string, GameObject*> mIds;
    std::vector<PendingObject> mObjects;
    std::vector<PendingComponent> mComponents;
};

}  // namespace

GameObject* PrefabReader::Read(std::string_view text, const std::string& prefabName, const FieldContext& assets) {
    // The last argument turns exceptions off, so a syntax error gives a discarded value. The
    // document is declared before the reader, which keeps pointers into it.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("[Prefab] " + prefabName + ": not valid JSON");
        return nullptr;
    }
    Reader reader(prefabName, assets);
    return reader.Run(doc);
}

}  // namespace engine
