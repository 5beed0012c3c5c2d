/*
 * Owns the active, kept and template scenes and replaces the active one through registered
 * builders. LoadSceneAsync queues a request, and ProcessPendingLoad drains the queue, either at
 * the end of a frame or straight away outside one. While a builder runs, a CreationScope directs
 * parentless objects into the new scene.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};

struct Scenes {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> templates;
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<PendingLoad> pending;
    // Null means no scope is in force, and CreationScene falls back to the active scene.
    Scene* creation = nullptr;
    bool loading = false;  // a load is being carried out
};

}  // namespace

static Scenes& S();

// The caller takes ownership of the returned scene.
Scene* SceneManager::MakeScene(const std::string& name, bool templateStore) { return new Scene(name, templateStore); }

Scene* SceneManager::ActiveScene() { return S().active.get(); }
Scene* SceneManager::DontDestroyOnLoadScene() { return S().kept.get(); }
Scene* SceneManager::TemplateStore() { return S().templates.get(); }
Scene* SceneManager::CreationScene() { return S().creation ? S().creation : S().active.get(); }

// The previous target is saved and restored, so scopes can nest as long as they end in reverse
// order.
SceneManager::CreationScope::CreationScope(Scene* scene) : mPrevious(S().creation) { S().creation = scene; }
SceneManager::CreationScope::~CreationScope() { S().creation = mPrevious; }

void SceneManager::RegisterScene(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return S().builders.count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("[SceneManager] no scene named \"" + name + "\"");
        op->Complete();
        return op;
    }
    S().pending.push_back({name, op});
    op->SetProgress(0.1f);
    // Outside a frame the load finishes before this returns, unless another load is already
    // running and will pick it up from the queue.
    if (!FrameLoop::InFrame()) ProcessPendingLoad();
    return op;
}

void SceneManager::ProcessPendingLoad() {
    Scenes& s = S();
    // A load asked for by the scene being built (its builder or an Awake) waits until that one is done;
    // carrying it out inside would free the scene the outer load is still filling.
    if (s.loading) return;
    s.loading = true;
    // A guard object clears the flag even if a builder throws; otherwise every later load would
    // return early.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{s.loading};
    // Requests run in order, including those added by a builder: with A and B queued, A is built,
    // then torn down for B.
    while (!s.pending.empty()) {
        // Taken out of the queue before the builder runs, since a nested request may grow the
        // vector and move its elements.
        PendingLoad load = std::move(s.pending.front());
        s.pending.erase(s.pending.begin());
        auto it = s.builders.find(load.name);
        if (it == s.builders.end()) {
            load.op->Complete();
            continue;
        }
        // The old scene goes first (OnDisable/OnDestroy), then the new one is built as one batch.
        World::DestroySceneRoots(s.active.get());
        s.active->mLoaded = false;
        s.active.reset(MakeScene(load.name, false));
        load.op->SetProgress(0.9f);
        {
            CreationScope scope(s.active.get());
            World::BeginBatch();
            // A copy is called, so a builder that registers its own name again does not replace
            // the function being executed.
            const Builder builder = it->second;
            builder();
            World::EndBatch();
        }
        load.op->Complete();
    }
}

void SceneManager::Reset() {
    World::Clear();
    Scenes& s = S();
    s.builders.clear();
    s.pending.clear();
    // The kept and template scenes stay the same objects; just the active one is replaced.
    s.active.reset(SceneManager::MakeScene("Untitled", false));
}

static Scenes& S() {
    // Allocated once and never freed, so it stays usable while other static objects are destroyed
    // at exit.
    static Scenes* scenes = [] {
        auto* created = new Scenes();
        created->active.reset(SceneManager::MakeScene("Untitled", false));
        created->kept.reset(SceneManager::MakeScene("DontDestroyOnLoad", false));
        created->templates.reset(SceneManager::MakeScene("Templates", true));
        return created;
    }();
    return *scenes;
}

}  // namespace engine
