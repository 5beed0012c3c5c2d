/*
 * Holds an object's local pose and its parent and child links, and derives the world pose from
 * them on demand. The world matrix is cached: a pose or parent change goes through MarkDirty,
 * which flags the subtree, and LocalToWorld rebuilds the matrix at the next read. World rotation
 * and scale are not cached but multiplied up the parent chain. An object without a parent sits in
 * its scene's root list, so re-parenting and reordering edit either that list or the parent's
 * children.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Does not unlink from the parent or children; World::DestroyNow does that before it deletes the
// object.
Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Children's caches depend on ours; walk the subtree once.
    if (mDirty) {
        // An already dirty transform still notifies its subtree, so the hook fires for each change
        // and not just the first since the last matrix read.
        OnTransformChanged();
        for (Transform* c : mChildren) c->MarkDirty();
        return;
    }
    // Set before the hook runs, so a hook that reads LocalToWorld gets a rebuilt matrix.
    mDirty = true;
    OnTransformChanged();
    for (Transform* c : mChildren) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    mLocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    mLocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    mLocalScale = s;
    MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
    if (mDirty) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), local (1,0,0) maps to (7,0,0).
        Matrix4 local = glm::translate(Matrix4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                        glm::scale(Matrix4(1.0f), mLocalScale);
        // The recursion refreshes dirty ancestors first, so a clean transform implies a clean
        // parent chain.
        mLocalToWorld = mParent ? mParent->LocalToWorld() * local : local;
        mDirty = false;
    }
    return mLocalToWorld;
}

// Inverted anew on each call, and only meaningful while no scale up the chain is zero.
Matrix4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(LocalToWorld() * Vector4(local, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return Vector3(WorldToLocal() * Vector4(world, 1.0f)); }

Vector3 Transform::Position() const { return Vector3(LocalToWorld()[3]); }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const { return mParent ? mParent->Rotation() * mLocalRotation : mLocalRotation; }

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(mParent ? glm::inverse(mParent->Rotation()) * q : q);
}

// Multiplied per axis without regard to rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vector3 Transform::LossyScale() const { return mParent ? mParent->LossyScale() * mLocalScale : mLocalScale; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    GameObject* go = GetGameObject();
    // Destroy hooks run while the tree is taken apart; objects may neither leave nor join it then.
    if (go->mDestroying || (parent && parent->GetGameObject()->mDestroying)) {
        Log::Error("[Transform::SetParent] \"" + go->Name() + "\" cannot be re-parented while it or its new parent is being destroyed");
        return;
    }
    // IsChildOf counts the transform itself, so this also rejects parenting to itself; a cycle
    // would make the walks up the chain endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[Transform::SetParent] cannot parent \"" + GetGameObject()->Name() + "\" under its own descendant");
        return;
    }
    // Activity and world pose depend on the parent, so they are read before the links change.
    const bool wasActive = go->ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    if (mParent) {
        auto& siblings = mParent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (Scene* scene = go->GetScene()) {
        auto& roots = scene->mRoots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(this);
        Scene* target = parent->GetGameObject()->GetScene();
        if (target != go->GetScene()) {
            // The whole subtree follows its new parent's scene.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->GetGameObject()->mScene = target;
                for (Transform* c : t->mChildren) stack.push_back(c);
            }
        }
    } else if (Scene* scene = go->GetScene()) {
        scene->mRoots.push_back(go);
    }
    // Fields are written directly, not through the setters, so the subtree is marked and notified
    // once, below.
    if (worldPositionStays) {
        mLocalPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        mLocalRotation = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        const Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent's scale
        // is 0 gets 0 instead of a division by zero.
        mLocalScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    // Needed even when the local pose is kept, since the world matrix now builds on another
    // parent.
    MarkDirty();
    World::NoteStructureChanged();
    // Comes last because it may run behaviour hooks, which must find the links, scene and pose
    // complete.
    World::OnActiveChanged(go, wasActive);
}

int Transform::GetSiblingIndex() const {
    if (mParent) {
        auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
        return static_cast<int>(it - mParent->mChildren.begin());
    }
    if (Scene* scene = GetGameObject()->GetScene()) {
        const auto& roots = scene->Roots();
        auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

namespace {
template <class T>
void MoveTo(std::vector<T>& list, T item, int index) {
    // The index counts positions after removal: moving A to 1 in [A,B,C] leaves [B,C], then gives
    // [B,A,C]. An item not in the list changes nothing.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}
}  // namespace

// Reordering neither marks poses dirty nor raises World's structure version, so that version does
// not reveal a changed sibling order.
void Transform::SetSiblingIndex(int index) {
    if (mParent) {
        MoveTo(mParent->mChildren, this, index);
    } else if (Scene* scene = GetGameObject()->GetScene()) {
        MoveTo(scene->mRoots, GetGameObject(), index);
    }
}

// The oversized index is clamped to the end of the list by MoveTo.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->mChildren) {
            if (c->GetGameObject()->Name() == part) {
                next = c;
                // The first child with a matching name wins and there is no backtracking: for
                // "a/b" with two children named "a", only the first is searched for "b".
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->mParent) t = t->mParent;
    return const_cast<Transform*>(t);
}

// Starts at this transform, so it is true for itself; a null argument gives false, as the loop
// ends before comparing null.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->mParent) {
        if (t == other) return true;
    }
    return false;
}

}  // namespace engine
