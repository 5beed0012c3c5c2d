#include "engine/core/GameObject.h"

#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order so the transform, which others may reach for, goes last.
    while (!mComponents.empty()) mComponents.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) { return CreateWith<Transform>(std::move(name), parent); }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->mGameObject = this;
    if (!mTransform) mTransform = static_cast<Transform*>(component.get());
    mComponents.push_back(std::move(component));
}

bool GameObject::ActiveInHierarchy() const {
    if (mScene && mScene->IsTemplateStore()) return false;
    for (const Transform* t = mTransform; t; t = t->Parent()) {
        if (!t->GetGameObject()->mActiveSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    const bool was = ActiveInHierarchy();
    mActiveSelf = active;
    World::OnActiveChanged(this, was);
}

void GameObject::VisitComponents(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    // Pre-order walk; a false from `visit` ends the walk. The walk's stack is kept from call to call, one
    // per nesting level (a visitor may walk again), so a steady frame's walks do not touch the heap.
    // A deque: a deeper level added while an outer walk runs leaves the outer one's stack where it is.
    static std::deque<std::vector<const GameObject*>> stacks;
    static std::size_t depth = 0;
    if (stacks.size() <= depth) stacks.resize(depth + 1);
    std::vector<const GameObject*>& stack = stacks[depth];
    stack.clear();
    stack.push_back(this);
    ++depth;
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        bool goOn = true;
        for (const auto& c : go->mComponents) {
            if (c->mPendingDestroy) continue;
            if (!visit(c.get())) {
                goOn = false;
                break;
            }
        }
        if (!goOn) break;
        const auto& children = go->mTransform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    --depth;
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    World::VisitAllComponents(false, [&](Component* c) {
        if (c == c->GetGameObject()->GetTransform() && c->GetGameObject()->Name() == name) found = c->GetGameObject();
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::VisitAllComponents(false, [&](Component* c) {
        if (c == c->GetGameObject()->GetTransform() && c->GetGameObject()->CompareTag(tag)) found = c->GetGameObject();
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::VisitAllComponents(false, [&](Component* c) {
        if (c == c->GetGameObject()->GetTransform() && c->GetGameObject()->CompareTag(tag)) out.push_back(c->GetGameObject());
        return true;
    });
    return out;
}

void Destroy(Object* object) {
    if (object) World::RequestDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (object) World::DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* t = object->GetTransform();
    if (t->Parent()) {
        Log::Warning("[DontDestroyOnLoad] only root objects can be kept; keeping the root of " + object->Name());
        object = t->Root()->GetGameObject();
    }
    World::MoveRootToScene(object, SceneManager::DontDestroyOnLoadScene());
}

namespace {

GameObject* CloneTree(const GameObject* src, Transform* parent, RefRemap& map, std::vector<std::pair<Component*, const ComponentType*>>& cloned) {
    const Transform* srcT = src->GetTransform();
    GameObject* dst = nullptr;
    const ComponentType* tType = ComponentRegistry::Of(*srcT);
    if (tType && tType->makeObject) {
        dst = tType->makeObject(src->Name());
    } else {
        if (typeid(*srcT) != typeid(Transform)) {
            Log::Error("[Instantiate] transform type of \"" + src->Name() + "\" is not registered; a plain transform is used");
        }
        dst = GameObject::Create(src->Name());
    }
    Transform* dstT = dst->GetTransform();
    if (parent) dstT->SetParent(parent, false);
    dstT->SetLocalPosition(srcT->LocalPosition());
    dstT->SetLocalRotation(srcT->LocalRotation());
    dstT->SetLocalScale(srcT->LocalScale());
    if (tType) tType->CopyFields(*dstT, *srcT);
    dst->SetTag(src->Tag());
    dst->SetLayer(src->Layer());
    map[src->Id()] = dst->Id();
    // A reference to a transform of another type than the copy's must not be pointed at it.
    if (typeid(*srcT) == typeid(*dstT)) map[srcT->Id()] = dstT->Id();
    if (tType) cloned.emplace_back(dstT, tType);

    for (const auto& c : src->Components()) {
        if (c.get() == srcT || World::IsPendingDestroy(c.get())) continue;
        const ComponentType* type = ComponentRegistry::Of(*c);
        if (!type) {
            Log::Error("[Instantiate] component of \"" + src->Name() + "\" has no registered type; it is not copied");
            continue;
        }
        Component* copy = type->add(dst);
        type->CopyFields(*copy, *c);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(b->Enabled());
        map[c->Id()] = copy->Id();
        cloned.emplace_back(copy, type);
    }
    // Children go under the copy before its active switch is set, so activation runs once at the end.
    for (Transform* child : srcT->Children()) CloneTree(child->GetGameObject(), dstT, map, cloned);
    World::SetActiveSelfSilently(dst, src->ActiveSelf());
    return dst;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("[Instantiate] the template is null");
        return nullptr;
    }
    World::BeginBatch();
    RefRemap map;
    std::vector<std::pair<Component*, const ComponentType*>> cloned;
    GameObject* root;
    {
        // Copies of templates land in the active scene, never back in the template store.
        Scene* target = SceneManager::CreationScene();
        if (target && target->IsTemplateStore()) target = SceneManager::ActiveScene();
        SceneManager::CreationScope scope(target);
        // The copy is parented only once it is complete: the parent may lie inside the original, whose
        // children must not change while they are copied.
        root = CloneTree(original, nullptr, map, cloned);
    }
    if (parent) root->GetTransform()->SetParent(parent, false);
    for (auto& [component, type] : cloned) {
        for (const FieldInfo& f : type->fields) f.remap(*component, map);
    }
    World::EndBatch();
    return root;
}

}  // namespace engine
