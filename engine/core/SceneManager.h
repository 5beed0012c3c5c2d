#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

/// Named scenes built by registered builders; loading one replaces the active scene.
class SceneManager {
public:
    /// A builder creates the scene's objects; the engine runs Awake/OnEnable after it returns.
    using Builder = std::function<void()>;

    /// Registers (or replaces) the builder of a scene name.
    static void RegisterScene(const std::string& name, Builder builder);
    /// True when a builder is registered under this name.
    static bool HasScene(const std::string& name);
    /// Loads a scene at the end of the current frame (at once outside a frame), replacing the active one.
    /// An unknown name logs an error and the returned operation completes with no scene change.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// The scene new root objects go to.
    static Scene* ActiveScene();
    /// The scene of objects kept across loads.
    static Scene* DontDestroyOnLoadScene();
    /// The hidden store for templates (prefabs and bundle assets).
    static Scene* TemplateStore();
    /// Carries out a pending load (called by the frame loop after deferred destroys).
    static void ProcessPendingLoad();

    /// While alive, objects created without a parent go to `scene`.
    class CreationScope {
    public:
        explicit CreationScope(Scene* scene);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        Scene* mPrevious;
    };
    /// The scene that parentless objects are created in right now.
    static Scene* CreationScene();
    /// Unloads everything and forgets builders (tests).
    static void Reset();
    /// Makes an empty scene object (the manager's own use).
    static Scene* MakeScene(const std::string& name, bool templateStore);
};

}  // namespace engine
