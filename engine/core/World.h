#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;

/// The one lifecycle dispatcher: owns every game object, calls the behaviour hooks in frame order and
/// carries out deferred destruction. Game code uses GameObject and the free functions instead.
class World {
public:
    /// Destroys every object in every scene at once (tests and shutdown); OnDisable/OnDestroy run.
    static void Clear();

    /// Delivers focus gained/lost to every active and enabled behaviour.
    static void SendApplicationFocus(bool hasFocus);
    /// Delivers pause/resume to every active and enabled behaviour.
    static void SendApplicationPause(bool paused);

    /// Starts a batch: components added until EndBatch wait with Awake/OnEnable until EndBatch.
    static void BeginBatch();
    /// Ends a batch: Awake on every awaiting active behaviour, then OnEnable on each, in creation order.
    static void EndBatch();

    /// Calls `visit` for each component of every loaded scene (pre-order); stop by returning false.
    static void VisitAllComponents(bool includeInactive, const std::function<bool(Component*)>& visit);
    /// Number of live game objects (tests).
    static std::size_t ObjectCount();
    /// Rises whenever an object is made or destroyed, a component is added or destroyed or an object
    /// moves to another parent: a value cached from the hierarchy is good while this stays the same.
    static std::uint64_t StructureVersion();
    /// Raises StructureVersion (Transform calls it when it changes parent).
    static void NoteStructureChanged();
    /// Number of behaviours the dispatcher tracks (tests).
    static std::size_t BehaviourCount();

    // Frame passes, called by the frame loop.
    /// Start of behaviours that have not started yet.
    static void RunStarts();
    /// FixedUpdate of every active behaviour.
    static void RunFixedUpdate();
    /// Update of every active behaviour.
    static void RunUpdate();
    /// LateUpdate of every active behaviour.
    static void RunLateUpdate();
    /// Carries out the destroys requested during the frame.
    static void RunDeferredDestroys();

    // Hooks for GameObject and friends.
    /// Registers a new object with its scene and parent.
    static void AdoptNewObject(GameObject* go, Transform* parent);
    /// Runs Awake/OnEnable for a just-added component as the object's state requires.
    static void OnComponentAdded(Component* component);
    /// Called when an object's active-in-hierarchy state may have changed.
    static void OnActiveChanged(GameObject* go, bool wasActiveInHierarchy);
    /// Called when a behaviour's enabled switch changed.
    static void OnEnabledChanged(Behaviour* behaviour, bool wasEnabled);
    /// Marks an object for destruction at the end of the frame.
    static void RequestDestroy(Object* object);
    /// Destroys an object now.
    static void DestroyNow(Object* object);
    /// True when a destroy of this component (or its object) is pending.
    static bool IsPendingDestroy(const Component* component);
    /// Moves a root object to another scene's roots.
    static void MoveRootToScene(GameObject* root, class Scene* scene);
    /// Sets the active switch without running hooks (template copying inside a batch).
    static void SetActiveSelfSilently(GameObject* go, bool active);
    /// Destroys every root of a scene now (scene unload).
    static void DestroySceneRoots(class Scene* scene);

private:
    static void CallAwake(Behaviour* b);
    static void CallEnable(Behaviour* b);
    static void CallDisable(Behaviour* b);
    static void CallOnDestroy(Behaviour* b);
    static void RunDestroyHooks(const std::vector<ObjectId>& behaviourIds);
    static void CompactBehaviours();
    static void Unregister(Behaviour* b);
    template <class F>
    static void ForEachRunnable(F&& f);
};

}  // namespace engine
