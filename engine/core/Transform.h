#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// Position, rotation and scale of a game object, relative to its parent; holds the hierarchy.
class Transform : public Component {
public:
    ~Transform() override;

    /// Position relative to the parent.
    Vector3 LocalPosition() const { return mLocalPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 p);
    /// Rotation relative to the parent.
    Quaternion LocalRotation() const { return mLocalRotation; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(Quaternion q);
    /// Local rotation as Euler angles in degrees.
    Vector3 LocalEulerAngles() const { return QuaternionToEuler(mLocalRotation); }
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(EulerToQuaternion(e)); }
    /// Scale relative to the parent.
    Vector3 LocalScale() const { return mLocalScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 s);

    /// World position.
    Vector3 Position() const;
    /// Sets the world position.
    void SetPosition(Vector3 p);
    /// World rotation.
    Quaternion Rotation() const;
    /// Sets the world rotation.
    void SetRotation(Quaternion q);
    /// World rotation as Euler angles in degrees.
    Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
    /// Scale as seen in the world (the product of the scales up the chain).
    Vector3 LossyScale() const;

    /// Local-to-world matrix.
    const Matrix4& LocalToWorld() const;
    /// World-to-local matrix.
    Matrix4 WorldToLocal() const;
    /// Maps a local point to world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// Maps a world point to local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// The parent, or null for a root.
    Transform* Parent() const { return mParent; }
    /// Re-parents (null makes it a root of its scene). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of children.
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    /// Child by sibling index; null when the index is out of range.
    Transform* GetChild(int index) const {
        return index >= 0 && index < ChildCount() ? mChildren[static_cast<std::size_t>(index)] : nullptr;
    }
    /// Children in sibling order.
    const std::vector<Transform*>& Children() const { return mChildren; }
    /// Index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    /// Moves to a sibling index (clamped).
    void SetSiblingIndex(int index);
    /// Moves to the first sibling position.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves to the last sibling position.
    void SetAsLastSibling();
    /// The direct child with this name, or a descendant for a path "a/b/c"; null if none.
    Transform* Find(const std::string& path) const;
    /// The topmost ancestor.
    Transform* Root() const;
    /// True when this is `other` or one of its descendants.
    bool IsChildOf(const Transform* other) const;

protected:
    /// Called when the local pose or an ancestor's pose changed (derived transforms refresh caches).
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation{1, 0, 0, 0};
    Vector3 mLocalScale{1, 1, 1};
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    mutable Matrix4 mLocalToWorld{1.0f};
    mutable bool mDirty = true;
};

}  // namespace engine
