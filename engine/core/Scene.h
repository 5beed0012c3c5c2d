#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A named set of root game objects. The dispatcher runs only scenes that are loaded and not template stores.
class Scene {
public:
    /// The scene's name ("DontDestroyOnLoad" for the scene of kept objects).
    const std::string& Name() const { return mName; }
    /// Root objects in sibling order.
    const std::vector<GameObject*>& Roots() const { return mRoots; }
    /// True while the scene is loaded.
    bool IsLoaded() const { return mLoaded; }
    /// True for the hidden store of templates (prefabs, bundle assets): never awake, never found, never run.
    bool IsTemplateStore() const { return mTemplateStore; }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    Scene(std::string name, bool templateStore) : mName(std::move(name)), mTemplateStore(templateStore) {}
    std::string mName;
    std::vector<GameObject*> mRoots;
    bool mLoaded = true;
    bool mTemplateStore = false;
};

}  // namespace engine
