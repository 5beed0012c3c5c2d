/*
 * Loads a level scene from JSON into flat level data in world coordinates. A first pass walks the
 * object tree, works out where each object lies, indexes those with an id and gathers asset names.
 * A second pass follows the scene manager's item list through that index and sorts items by type
 * into region rings, targets and hints. The first problem found stops the reading with a message
 * that names the object or the file.
 */
#include "content/levelgen/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace levelgen {
namespace {

using Json = nlohmann::json;

// An object with its world position and scale. It points into the parsed document, so it is usable
// only while that document lives.
struct Placed {
    const Json* Object = nullptr;
    Vec2 Position;
    Vec2 Scale{1, 1};
};

// A numeric itemType is an index into this list, so the order is part of the file format.
const char* const kItemTypes[] = {"Game", "Animation", "MainCollider", "GameCollider", "HintPoint"};

bool ReadVec(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<double>(), v[1].get<double>()};
    return true;
}

// Returns the fields of the first component of the type. Null means there is no such component;
// one without fields gives a shared empty object instead, static so that the returned pointer
// stays valid.
const Json* FindComponent(const Json& object, const std::string& type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it) {
        if (c.is_object() && c.value("type", "") == type) {
            auto f = c.find("fields");
            static const Json empty = Json::object();
            return f != c.end() && f->is_object() ? &*f : &empty;
        }
    }
    return nullptr;
}

// Collects every object by id with its world position; transforms with rotation are refused because the
// colliders would need rotating too.
bool Walk(const Json& object, Vec2 parentPos, Vec2 parentScale, const std::string& path, std::map<std::string, Placed>& ids,
          std::vector<std::string>& assets, std::string& error) {
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) {
        error = path + ": object without a name";
        return false;
    }
    std::string here = path + "/" + object["name"].get<std::string>();
    Vec2 pos{0, 0}, scale{1, 1};
    if (auto t = object.find("transform"); t != object.end()) {
        if (t->contains("position") && !ReadVec((*t)["position"], pos)) {
            error = here + ": bad transform position";
            return false;
        }
        if (t->contains("scale") && !ReadVec((*t)["scale"], scale)) {
            error = here + ": bad transform scale";
            return false;
        }
        if (t->contains("rotation")) {
            const Json& r = (*t)["rotation"];
            // Each element has to be the number zero; anything but an array is refused.
            bool zero = r.is_array();
            for (const Json& v : r) zero = zero && v.is_number() && v.get<double>() == 0.0;
            if (!zero) {
                error = here + ": rotated objects are not supported in level scenes";
                return false;
            }
        }
    }
    // The local position is stretched by the parent's scale, not by the object's own: a parent at
    // 100 with scale 2 puts a child at 10 on 120, and a child scale of 3 becomes 6.
    Vec2 world{parentPos.x + pos.x * parentScale.x, parentPos.y + pos.y * parentScale.y};
    Vec2 worldScale{parentScale.x * scale.x, parentScale.y * scale.y};
    if (auto id = object.find("id"); id != object.end() && id->is_string()) {
        if (!ids.emplace(id->get<std::string>(), Placed{&object, world, worldScale}).second) {
            error = here + ": id " + id->get<std::string>() + " is used twice";
            return false;
        }
    }
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
        for (const Json& c : *comps) {
            if (!c.is_object() || !c.contains("fields") || !c["fields"].is_object()) continue;
            // Only a field that is itself an asset reference is picked up, not one nested deeper.
            // An asset used twice is listed twice.
            for (const auto& [key, value] : c["fields"].items()) {
                if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
                    assets.push_back(value["asset"].get<std::string>());
                }
            }
        }
    }
    if (auto kids = object.find("children"); kids != object.end()) {
        if (!kids->is_array()) {
            error = here + ": children must be a list";
            return false;
        }
        for (const Json& child : *kids) {
            if (!Walk(child, world, worldScale, here, ids, assets, error)) return false;
        }
    }
    return true;
}

// Gives the type's name, or an empty string when there is none. Numbers 0 to 4 are looked up, so 2
// becomes MainCollider; a string is passed on unchecked, and the caller adds nothing for a name it
// does not handle.
std::string ItemType(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        int n = v.get<int>();
        if (n >= 0 && n < 5) return kItemTypes[n];
    }
    return {};
}

}  // namespace

bool LevelReader::ReadFile(const std::string& path, LevelData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json doc = Json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!Read(doc, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool LevelReader::Read(const Json& doc, LevelData& out, std::string& error) {
    // Cleared first, so nothing from an earlier level remains. After a failure it may hold part of
    // the new one.
    out = LevelData{};
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        error = "no root object";
        return false;
    }
    const Json& root = doc["root"];
    std::map<std::string, Placed> ids;
    // The whole tree is walked before the item list is read, because an item may refer to an
    // object at any depth.
    if (!Walk(root, {0, 0}, {1, 1}, "", ids, out.Assets, error)) return false;
    out.SceneName = root["name"].get<std::string>();
    const Json* mgr = FindComponent(root, "GameSceneManager");
    if (!mgr) {
        error = "root has no GameSceneManager";
        return false;
    }
    out.SceneWidth = mgr->value("SceneWidth", 512);
    out.SceneHeight = mgr->value("SceneHeight", 512);
    auto items = mgr->find("gameLayerItems");
    if (items == mgr->end() || !items->is_array()) {
        error = "GameSceneManager has no gameLayerItems list";
        return false;
    }
    // Targets and hints keep the order of this list, not that of the tree.
    for (const Json& ref : *items) {
        if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
            error = "gameLayerItems holds something that is not an object reference";
            return false;
        }
        auto found = ids.find(ref["ref"].get<std::string>());
        if (found == ids.end()) {
            error = "gameLayerItems refers to the unknown id " + ref["ref"].get<std::string>();
            return false;
        }
        const Placed& item = found->second;
        const Json& obj = *item.Object;
        std::string name = obj["name"].get<std::string>();
        const Json* gi = FindComponent(obj, "GameItem");
        if (!gi) {
            error = "item " + name + " has no GameItem";
            return false;
        }
        std::string type = gi->contains("itemType") ? ItemType((*gi)["itemType"]) : std::string();
        if (type.empty()) {
            error = "item " + name + " has no valid itemType";
            return false;
        }
        if (type == "MainCollider") {
            // Several region items are counted rather than refused, and their rings all join the
            // one region.
            ++out.MainColliderCount;
            const Json* pc = FindComponent(obj, "PolygonCollider2D");
            if (!pc || !pc->contains("paths") || !(*pc)["paths"].is_array()) {
                error = "the allowed region " + name + " has no PolygonCollider2D paths";
                return false;
            }
            Vec2 offset{0, 0};
            if (pc->contains("offset")) ReadVec((*pc)["offset"], offset);
            for (const Json& ring : (*pc)["paths"]) {
                Path pts;
                for (const Json& v : ring) {
                    Vec2 p;
                    if (!ReadVec(v, p)) {
                        error = "the allowed region " + name + " has a malformed point";
                        return false;
                    }
                    // The offset is in the object's own units, so it is added before scaling: an
                    // item at 256 with scale 2, offset 5 and point 10 gives 286.
                    pts.push_back({item.Position.x + (p.x + offset.x) * item.Scale.x,
                                   item.Position.y + (p.y + offset.y) * item.Scale.y});
                }
                out.Region.push_back(std::move(pts));
            }
        } else if (type == "GameCollider") {
            const Json* cc = FindComponent(obj, "CircleCollider2D");
            if (!cc || !cc->contains("radius") || !(*cc)["radius"].is_number()) {
                error = "target " + name + " has no CircleCollider2D radius";
                return false;
            }
            Vec2 offset{0, 0};
            if (cc->contains("offset")) ReadVec((*cc)["offset"], offset);
            // The circle stays a circle under uneven scale by taking the larger axis, and the sign
            // of a flipped axis is dropped: radius 20 at scale -1.5 by 1 becomes 30.
            double s = std::max(std::abs(item.Scale.x), std::abs(item.Scale.y));
            out.Targets.push_back({name,
                                   {item.Position.x + offset.x * item.Scale.x, item.Position.y + offset.y * item.Scale.y},
                                   (*cc)["radius"].get<double>() * s});
        } else if (type == "HintPoint") {
            // A hint without a whole-number id is kept with -1 rather than refused.
            int id = gi->contains("hintPointId") && (*gi)["hintPointId"].is_number_integer() ? (*gi)["hintPointId"].get<int>() : -1;
            out.Hints.push_back({id, item.Position});
        }
    }
    return true;
}

}  // namespace levelgen
