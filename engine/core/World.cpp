#include "engine/core/World.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct WorldData {
    std::vector<Behaviour*> behaviours;  // creation order; null where one was removed
    std::size_t removedCount = 0;
    std::vector<ObjectId> pendingStart;
    std::vector<ObjectId> pendingDestroy;
    int batchDepth = 0;
    std::vector<ObjectId> batchComponents;
    std::size_t objectCount = 0;
    int iterating = 0;  // > 0 while a pass walks `behaviours`
    // Scratch kept from frame to frame, so steady frames do not touch the heap: the starts being run and
    // those still waiting, and one copy of the scene roots per nesting level of VisitAllComponents.
    std::vector<ObjectId> starting;
    std::vector<ObjectId> waiting;
    std::deque<std::vector<GameObject*>> rootCopies;  // a deque: a deeper level leaves outer copies in place
    std::size_t visitDepth = 0;
    std::uint64_t structureVersion = 1;
};

WorldData& W() {
    static WorldData data;
    return data;
}

void Register(Behaviour* b, std::uint32_t& index) {
    WorldData& w = W();
    index = static_cast<std::uint32_t>(w.behaviours.size());
    w.behaviours.push_back(b);
}

// Pre-order list of the objects of a subtree.
void CollectTree(GameObject* go, std::vector<GameObject*>& out, bool onlyActive) {
    if (onlyActive && !go->ActiveInHierarchy()) return;
    out.push_back(go);
    for (Transform* child : go->GetTransform()->Children()) CollectTree(child->GetGameObject(), out, onlyActive);
}

void CollectBehaviours(const std::vector<GameObject*>& objects, std::vector<ObjectId>& out) {
    for (GameObject* go : objects) {
        for (const auto& c : go->Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b->Id());
        }
    }
}

Behaviour* AsBehaviour(ObjectId id) { return dynamic_cast<Behaviour*>(Object::Find(id)); }

}  // namespace

void World::CallAwake(Behaviour* b) {
    b->mAwoken = true;
    W().pendingStart.push_back(b->Id());
    b->Awake();
}

void World::CallEnable(Behaviour* b) {
    b->mEnabledCalled = true;
    b->OnEnable();
}

void World::CallDisable(Behaviour* b) {
    b->mEnabledCalled = false;
    b->OnDisable();
}

void World::AdoptNewObject(GameObject* go, Transform* parent) {
    WorldData& w = W();
    ++w.structureVersion;
    ++w.objectCount;
    if (parent && parent->GetGameObject()->mDestroying) {
        // A child made by a destroy hook under a dying object would outlive the memory of its parent.
        Log::Error("[GameObject] \"" + go->Name() + "\" cannot be created under \"" + parent->GetGameObject()->Name() +
                   "\", which is being destroyed; it is made a root");
        go->mScene = parent->GetGameObject()->GetScene();
        go->mScene->mRoots.push_back(go);
        return;
    }
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : SceneManager::CreationScene();
    go->mScene = scene;
    if (parent) {
        go->GetTransform()->SetParent(parent, false);
    } else {
        scene->mRoots.push_back(go);
    }
}

void World::OnComponentAdded(Component* component) {
    ++W().structureVersion;
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    Register(b, b->mWorldIndex);
    WorldData& w = W();
    if (w.batchDepth > 0) {
        w.batchComponents.push_back(b->Id());
        return;
    }
    if (!b->GetGameObject()->ActiveInHierarchy()) return;  // Awake waits for the first activation
    const ObjectId id = b->Id();
    CallAwake(b);
    b = AsBehaviour(id);
    if (b && b->mEnabled && !b->mEnabledCalled && b->IsActiveAndEnabled()) CallEnable(b);
}

void World::BeginBatch() { ++W().batchDepth; }

void World::EndBatch() {
    WorldData& w = W();
    if (w.batchDepth == 0) return;
    if (--w.batchDepth > 0) return;
    std::vector<ObjectId> ids;
    ids.swap(w.batchComponents);
    // Awake of every active behaviour first, so wiring done in one Awake sees all the others; then OnEnable.
    for (ObjectId id : ids) {
        Behaviour* b = AsBehaviour(id);
        if (b && !b->mAwoken && !b->GetGameObject()->IsPendingDestroy() && b->GetGameObject()->ActiveInHierarchy()) {
            CallAwake(b);
        }
    }
    for (ObjectId id : ids) {
        Behaviour* b = AsBehaviour(id);
        if (b && b->mAwoken && !b->mEnabledCalled && b->IsActiveAndEnabled()) CallEnable(b);
    }
}

void World::OnActiveChanged(GameObject* go, bool wasActiveInHierarchy) {
    const bool now = go->ActiveInHierarchy();
    if (now == wasActiveInHierarchy) return;
    std::vector<GameObject*> objects;
    CollectTree(go, objects, now);
    std::vector<ObjectId> ids;
    CollectBehaviours(objects, ids);
    if (now && W().batchDepth > 0) {
        // Awake/OnEnable wait for the end of the batch; objects that already ran are enabled there too.
        W().batchComponents.insert(W().batchComponents.end(), ids.begin(), ids.end());
        return;
    }
    // Switching off is never deferred: an object that already runs must get its OnDisable now.
    if (now) {
        for (ObjectId id : ids) {
            Behaviour* b = AsBehaviour(id);
            if (b && !b->mAwoken && b->GetGameObject()->ActiveInHierarchy()) CallAwake(b);
        }
        for (ObjectId id : ids) {
            Behaviour* b = AsBehaviour(id);
            if (b && b->mAwoken && !b->mEnabledCalled && b->IsActiveAndEnabled()) CallEnable(b);
        }
    } else {
        for (ObjectId id : ids) {
            Behaviour* b = AsBehaviour(id);
            if (!b) continue;
            // Routines stop when their host's object goes inactive, whatever the component's switch.
            b->StopAllRoutines();
            if (b->mEnabledCalled) CallDisable(b);
        }
    }
}

void World::OnEnabledChanged(Behaviour* b, bool wasEnabled) {
    if (wasEnabled == b->mEnabled) return;
    if (!b->GetGameObject()->ActiveInHierarchy()) return;
    if (b->mEnabled && W().batchDepth > 0) {
        W().batchComponents.push_back(b->Id());
        return;
    }
    if (b->mEnabled) {
        if (!b->mAwoken) return;
        if (!b->mEnabledCalled) CallEnable(b);
    } else if (b->mEnabledCalled) {
        CallDisable(b);
    }
}

void World::SetActiveSelfSilently(GameObject* go, bool active) { go->mActiveSelf = active; }

bool World::IsPendingDestroy(const Component* c) { return c->mPendingDestroy || c->GetGameObject()->mPendingDestroy; }

void World::RequestDestroy(Object* object) {
    WorldData& w = W();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->mPendingDestroy) return;
        // The whole subtree stops running now; it is destroyed with its root at the end of the frame.
        std::vector<GameObject*> objects;
        CollectTree(go, objects, false);
        // Each object is listed, so one moved out of the tree before the end of the frame (it no
        // longer runs) is destroyed as well; the rest are gone with the root by the time they come up.
        for (GameObject* o : objects) {
            o->mPendingDestroy = true;
            w.pendingDestroy.push_back(o->Id());
        }
        return;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c == c->GetGameObject()->GetTransform()) {
            Log::Error("[Destroy] a transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        if (c->mPendingDestroy) return;
        c->mPendingDestroy = true;
    } else {
        return;
    }
    w.pendingDestroy.push_back(object->Id());
}

void World::Unregister(Behaviour* b) {
    WorldData& w = W();
    if (b->mWorldIndex < w.behaviours.size() && w.behaviours[b->mWorldIndex] == b) {
        w.behaviours[b->mWorldIndex] = nullptr;
        ++w.removedCount;
    }
    b->mWorldIndex = UINT32_MAX;
}

void World::CallOnDestroy(Behaviour* b) { b->OnDestroy(); }

void World::RunDestroyHooks(const std::vector<ObjectId>& ids) {
    // OnDisable of everything first, then OnDestroy of what had awoken.
    for (ObjectId id : ids) {
        Behaviour* b = AsBehaviour(id);
        if (!b) continue;
        b->StopAllRoutines();
        if (b->mEnabledCalled) CallDisable(b);
    }
    for (ObjectId id : ids) {
        Behaviour* b = AsBehaviour(id);
        if (b && b->mAwoken) {
            b->mAwoken = false;
            CallOnDestroy(b);
        }
    }
}

void World::DestroyNow(Object* object) {
    // Raised before (destroy hooks see a changed hierarchy) and after (nothing cached during the hooks
    // outlives the objects).
    struct Bump {
        Bump() { ++W().structureVersion; }
        ~Bump() { ++W().structureVersion; }
    } bump;
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* go = c->GetGameObject();
        if (c == go->GetTransform()) {
            Log::Error("[DestroyImmediate] a transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        if (c->mDestroying) return;
        c->mDestroying = true;
        c->mPendingDestroy = true;
        const ObjectId id = c->Id();
        if (auto* b = dynamic_cast<Behaviour*>(c)) RunDestroyHooks({b->Id()});
        if (!Object::Find(id)) return;
        if (auto* b = dynamic_cast<Behaviour*>(c)) Unregister(b);
        auto& comps = go->mComponents;
        auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go || go->mDestroying) return;
    std::vector<GameObject*> objects;
    CollectTree(go, objects, false);
    for (GameObject* o : objects) {
        o->mDestroying = true;
        o->mPendingDestroy = true;
    }
    std::vector<ObjectId> objectIds;
    for (GameObject* o : objects) objectIds.push_back(o->Id());
    std::vector<ObjectId> ids;
    CollectBehaviours(objects, ids);
    RunDestroyHooks(ids);
    // A hook may have destroyed part of the tree already; work on what is left.
    GameObject* root = dynamic_cast<GameObject*>(Object::Find(objectIds.front()));
    if (!root) return;
    Transform* t = root->GetTransform();
    if (t->Parent()) {
        auto& siblings = t->Parent()->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->mParent = nullptr;
    } else if (root->mScene) {
        auto& roots = root->mScene->mRoots;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    // Delete children before parents.
    for (auto it = objectIds.rbegin(); it != objectIds.rend(); ++it) {
        auto* o = dynamic_cast<GameObject*>(Object::Find(*it));
        if (!o) continue;
        for (const auto& c : o->mComponents) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(b);
        }
        o->GetTransform()->mChildren.clear();
        o->GetTransform()->mParent = nullptr;
        --W().objectCount;
        delete o;
    }
}

void World::MoveRootToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->mScene == scene || root->GetTransform()->Parent()) return;
    if (root->mScene) {
        auto& roots = root->mScene->mRoots;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    std::vector<GameObject*> objects;
    CollectTree(root, objects, false);
    for (GameObject* o : objects) o->mScene = scene;
    scene->mRoots.push_back(root);
}

void World::DestroySceneRoots(Scene* scene) {
    // Destroy hooks may add roots (objects spawned on destroy); they go with the scene as well.
    while (!scene->mRoots.empty()) {
        GameObject* root = scene->mRoots.back();
        const ObjectId id = root->Id();
        DestroyNow(root);
        if (Object::Find(id)) {
            // Already being destroyed by an outer pass: drop it from the list, which that pass would do.
            auto& roots = scene->mRoots;
            roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
        }
    }
}

void World::Clear() {
    // Destroy hooks of one scene may spawn objects into another; go round until all are empty.
    for (bool again = true; again;) {
        again = false;
        for (Scene* scene : {SceneManager::ActiveScene(), SceneManager::DontDestroyOnLoadScene(), SceneManager::TemplateStore()}) {
            if (scene && !scene->mRoots.empty()) {
                DestroySceneRoots(scene);
                again = true;
            }
        }
    }
    WorldData& w = W();
    w.pendingDestroy.clear();
    w.pendingStart.clear();
    w.batchComponents.clear();
    w.batchDepth = 0;
    CompactBehaviours();
}

void World::CompactBehaviours() {
    WorldData& w = W();
    if (w.removedCount == 0 || w.iterating > 0) return;
    std::size_t out = 0;
    for (Behaviour* b : w.behaviours) {
        if (!b) continue;
        b->mWorldIndex = static_cast<std::uint32_t>(out);
        w.behaviours[out++] = b;
    }
    w.behaviours.resize(out);
    w.removedCount = 0;
}

void World::VisitAllComponents(bool includeInactive, const std::function<bool(Component*)>& visit) {
    WorldData& w = W();
    // The roots are copied (a visitor may add or remove roots), into a list kept for this nesting level.
    if (w.rootCopies.size() <= w.visitDepth) w.rootCopies.resize(w.visitDepth + 1);
    std::vector<GameObject*>& roots = w.rootCopies[w.visitDepth];
    ++w.visitDepth;
    bool go_on = true;
    for (Scene* scene : {SceneManager::ActiveScene(), SceneManager::DontDestroyOnLoadScene()}) {
        if (!scene || !go_on) continue;
        roots.assign(scene->Roots().begin(), scene->Roots().end());
        for (GameObject* root : roots) {
            root->VisitComponents(includeInactive, [&](Component* c) {
                go_on = visit(c);
                return go_on;
            });
            if (!go_on) break;
        }
    }
    --w.visitDepth;
}

std::size_t World::ObjectCount() { return W().objectCount; }

std::uint64_t World::StructureVersion() { return W().structureVersion; }

void World::NoteStructureChanged() { ++W().structureVersion; }

std::size_t World::BehaviourCount() { return W().behaviours.size() - W().removedCount; }

namespace {

bool Runnable(const Behaviour* b) {
    return b && b->IsActiveAndEnabled() && !World::IsPendingDestroy(b);
}

}  // namespace

void World::RunStarts() {
    WorldData& w = W();
    if (w.pendingStart.empty()) return;
    // Starts made by these starts go to the (emptied) pending list and run next frame.
    std::vector<ObjectId>& pending = w.starting;
    pending.clear();
    pending.swap(w.pendingStart);
    std::vector<ObjectId>& waiting = w.waiting;
    waiting.clear();
    for (ObjectId id : pending) {
        Behaviour* b = AsBehaviour(id);
        if (!b || b->mStarted) continue;
        if (!Runnable(b)) {
            waiting.push_back(id);
            continue;
        }
        b->mStarted = true;
        b->Start();
    }
    w.pendingStart.insert(w.pendingStart.begin(), waiting.begin(), waiting.end());
}

template <class F>
void World::ForEachRunnable(F&& f) {
    WorldData& w = W();
    ++w.iterating;
    const std::size_t n = w.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (!b || !b->mStarted || !Runnable(b)) continue;
        f(b);
    }
    --w.iterating;
}

void World::RunFixedUpdate() {
    ForEachRunnable([](Behaviour* b) { b->FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachRunnable([](Behaviour* b) { b->Update(); });
}

void World::RunLateUpdate() {
    ForEachRunnable([](Behaviour* b) { b->LateUpdate(); });
}

void World::RunDeferredDestroys() {
    WorldData& w = W();
    // Destroys requested by OnDestroy hooks run in the same pass.
    while (!w.pendingDestroy.empty()) {
        std::vector<ObjectId> pending;
        pending.swap(w.pendingDestroy);
        for (ObjectId id : pending) {
            if (Object* o = Object::Find(id)) DestroyNow(o);
        }
    }
    CompactBehaviours();
}

void World::SendApplicationFocus(bool hasFocus) {
    WorldData& w = W();
    ++w.iterating;
    const std::size_t n = w.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (b && b->mAwoken && Runnable(b)) b->OnApplicationFocus(hasFocus);
    }
    --w.iterating;
}

void World::SendApplicationPause(bool paused) {
    WorldData& w = W();
    ++w.iterating;
    const std::size_t n = w.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (b && b->mAwoken && Runnable(b)) b->OnApplicationPause(paused);
    }
    --w.iterating;
}

}  // namespace engine
