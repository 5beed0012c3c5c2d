// Hierarchy changes made from inside lifecycle passes, scene loads started from hooks, and hostile
// prefab and bundle input.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/routines/WaitFrame.h"

using namespace engine;
using quarrow::test::Journal;
using quarrow::test::Recorder;

namespace {

/// Runs a callback from one chosen hook.
class HookProbe : public Behaviour {
public:
    // The callbacks start out empty, and the hooks below check for that first because calling an
    // empty std::function throws. The probe passes itself, so a callback can reach the dying
    // object's transform without capturing the component.
    std::function<void(HookProbe&)> onAwake, onDisable, onDestroy;

protected:
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

/// Creates its own object on Awake (for scene builders, which cannot pass callbacks).
class SpawnOnAwake : public Behaviour {
protected:
    // The Recorder writes to the journal, which outlives the object, so a test can still prove
    // that this object existed and was destroyed.
    void Awake() override { GameObject::Create("spawned")->AddComponent<Recorder>(); }
};

/// Loads the "main" scene from its Awake.
class LoadOnAwake : public Behaviour {
protected:
    // The returned operation is dropped, so the load has to go ahead without anyone here holding
    // it. When this Awake runs while a scene is being built, the load has to wait for that build
    // to end.
    void Awake() override { SceneManager::LoadSceneAsync("main"); }
};

/// Spawns a new root object from its OnDestroy, as effects often do.
class SpawnOnDestroy : public Behaviour {
public:
    // Static, because the component is gone by the time a test looks. It is an id rather than a
    // pointer so that it can still be queried after the object has died. The value carries over
    // between uses, so a test clears it first.
    static inline ObjectId spawned;

protected:
    void OnDestroy() override { spawned = GameObject::Create("debris")->Id(); }
};

// Adds a log listener to the core fixture that keeps the text of error messages in errors. Tests
// can then check that a failure was reported and what it said; messages of other log types are
// ignored.
class ReviewTest : public quarrow::test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        mListener = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be removed before the fixture goes. Doing
        // it first also keeps anything the base teardown logs out of errors.
        Log::RemoveListener(mListener);
        CoreFixture::TearDown();
    }

    // Every root listed by every scene is a live object whose scene is that scene.
    static void ExpectScenesConsistent() {
        for (Scene* scene : {SceneManager::ActiveScene(), SceneManager::DontDestroyOnLoadScene()}) {
            for (GameObject* root : scene->Roots()) {
                // ASSERT leaves only this helper, not the test that called it, so a test goes on
                // after a failure here.
                ASSERT_NE(Object::Find(root->Id()), nullptr);
                EXPECT_EQ(root->GetScene(), scene);
                EXPECT_EQ(root->GetTransform()->Parent(), nullptr);
            }
        }
    }

    std::vector<std::string> errors;

private:
    std::uint64_t mListener = 0;
};

TEST_F(ReviewTest, InstantiateUnderItsOwnTreeCopiesTheTreeAsItWasOnce) {
    GameObject* original = GameObject::Create("original");
    GameObject::Create("child", original->GetTransform());
    // The two parents are read before the loop starts, so the second one is the original child and
    // not the copy made in the first pass. The first pass goes from 2 objects to 4. By then the
    // original holds all 4, so copying it under its own child gives 8.
    for (Transform* parent : {original->GetTransform(), original->GetTransform()->GetChild(0)}) {
        const int before = parent->ChildCount();
        const std::size_t objects = World::ObjectCount();
        GameObject* copy = Instantiate(original, parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetTransform()->Parent(), parent);
        // Just one new direct child: the copy's root. A copier that walked the live child list
        // while adding to it would also pick up its own output.
        EXPECT_EQ(parent->ChildCount(), before + 1);
        // The copy is made of the tree as it was before the call: every object the original had then.
        EXPECT_EQ(World::ObjectCount(), objects + objects);
        ExpectScenesConsistent();
    }
}

TEST_F(ReviewTest, ChildIndexOutOfRangeReadsAsNull) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    EXPECT_EQ(parent->GetTransform()->GetChild(0), child->GetTransform());
    // With one child, 1 is the first index past the end, -1 lies below the range and 1 << 20 is
    // far beyond it.
    for (int index : {-1, 1, 1 << 20}) EXPECT_EQ(parent->GetTransform()->GetChild(index), nullptr) << index;
}

TEST_F(ReviewTest, ObjectsSpawnedByOnDestroyDuringASceneLoadGoWithTheOldScene) {
    SceneManager::RegisterScene("main", [] { GameObject::Create("fresh"); });
    // Clears what an earlier use may have left, so that the IsNull check below proves the hook ran
    // in this load.
    SpawnOnDestroy::spawned = {};
    GameObject::Create("bomb")->AddComponent<SpawnOnDestroy>();
    // The checks follow without a frame being run, so the old scene must be torn down and the new
    // one built before this call returns.
    SceneManager::LoadSceneAsync("main");
    ASSERT_FALSE(SpawnOnDestroy::spawned.IsNull());
    EXPECT_FALSE(Object::IsAlive(SpawnOnDestroy::spawned));
    // Only "fresh" remains: "bomb" went with its scene, and so did the "debris" it spawned while
    // dying.
    EXPECT_EQ(World::ObjectCount(), 1u);
    ExpectScenesConsistent();
    FrameLoop::RunFrames(2);
}

TEST_F(ReviewTest, DestroyHooksCannotMoveObjectsOutOfTheDyingTree) {
    struct Case {
        const char* name;
        bool viaOnDestroy;
        bool immediate;
        bool spawnChild;  // make a new child under the dying object instead of moving it away
    };
    // The first four cases cover both hooks with both ways of destroying. The last two make new
    // children instead, once from a deferred OnDisable and once from an immediate OnDestroy.
    for (const Case& c : {Case{"OnDisable, deferred", false, false, false}, Case{"OnDestroy, deferred", true, false, false},
                          Case{"OnDisable, immediate", false, true, false}, Case{"OnDestroy, immediate", true, true, false},
                          Case{"spawn in OnDisable", false, false, true}, Case{"spawn in OnDestroy", true, true, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* keeper = GameObject::Create("keeper");
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", parent->GetTransform());
        auto* probe = child->AddComponent<HookProbe>();
        // Detaching on disable (to a root, or under an object that lives on) is a common clean-up pattern.
        std::function<void(HookProbe&)> detach = [keeper](HookProbe& p) {
            // Tries both ways out, first as a root and then under a living object. Neither may
            // take effect: the child must still die, and keeper must end with no children.
            p.GetTransform()->SetParent(nullptr);
            p.GetTransform()->SetParent(keeper->GetTransform());
        };
        if (c.spawnChild) {
            detach = [](HookProbe& p) {
                // Two routes into the dying tree: "late" names the dying parent at creation, while
                // "adopted" starts as a root and is moved in afterwards.
                GameObject::Create("late", p.GetTransform());
                GameObject::Create("adopted")->GetTransform()->SetParent(p.GetTransform());
            };
        }
        (c.viaOnDestroy ? probe->onDestroy : probe->onDisable) = detach;
        // Taken now, because the child pointer must not be used once the tree is destroyed.
        const ObjectId childId = child->Id();
        if (c.immediate) {
            DestroyImmediate(parent);
        } else {
            Destroy(parent);
            // A deferred destroy is carried out by the frame loop, so one frame has to pass before
            // the checks.
            FrameLoop::RunFrames(1);
        }
        EXPECT_FALSE(Object::IsAlive(childId));
        EXPECT_EQ(keeper->GetTransform()->ChildCount(), 0);
        ExpectScenesConsistent();
        FrameLoop::RunFrames(1);
        // Objects made by the hook were turned away from the dying tree and live on as roots.
        EXPECT_EQ(World::ObjectCount(), c.spawnChild ? 3u : 1u);
        DestroyImmediate(keeper);
        // Walks a copy of the root list, because each DestroyImmediate takes an entry out of the
        // real one. This removes "late" and "adopted", so the next case counts from an empty
        // world.
        for (GameObject* root : std::vector<GameObject*>(SceneManager::ActiveScene()->Roots())) DestroyImmediate(root);
    }
}

TEST_F(ReviewTest, AnObjectMovedOutOfATreeAwaitingDestroyIsStillDestroyed) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<Recorder>();
    Destroy(parent);
    // The move comes after the destroy request but before the frame that carries it out. The child
    // was in the tree when the request was made, so leaving it now must not save it.
    child->GetTransform()->SetParent(nullptr);
    const ObjectId childId = child->Id();
    FrameLoop::RunFrames(1);
    // It stopped running when the destroy was asked for; it must not stay behind as a husk.
    EXPECT_FALSE(Object::IsAlive(childId));
    EXPECT_EQ(World::ObjectCount(), 0u);
    // Exactly one call: the child must not be missed after the move, nor destroyed both through
    // its old parent and by itself.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "child:OnDestroy"), 1);
}

TEST_F(ReviewTest, ASceneLoadAskedForFromAwakeRunsAfterTheSceneBeingBuilt) {
    // The loader comes first on purpose. If its load ran at once, "main" would replace the scene
    // halfway through this builder, and the spawner would then be created in the wrong scene.
    SceneManager::RegisterScene("boot", [] {
        GameObject::Create("loader")->AddComponent<LoadOnAwake>();
        GameObject::Create("spawner")->AddComponent<SpawnOnAwake>();
    });
    SceneManager::RegisterScene("main", [] { GameObject::Create("main-root")->AddComponent<Recorder>(); });
    auto op = SceneManager::LoadSceneAsync("boot");
    // The operation belongs to "boot", yet "main" is already active on the next line: both loads
    // finish inside the one outer call.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "main");
    ASSERT_EQ(SceneManager::ActiveScene()->Roots().size(), 1u);
    EXPECT_EQ(SceneManager::ActiveScene()->Roots()[0]->Name(), "main-root");
    EXPECT_EQ(World::ObjectCount(), 1u);
    ExpectScenesConsistent();
    // The object spawned by the boot scene's Awake went with the boot scene, after its own Awake.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "spawned:OnDestroy"), Journal().end());
    FrameLoop::RunFrames(2);
}

TEST_F(ReviewTest, DeactivatingOrDisablingALiveObjectInsideABatchStillRunsOnDisable) {
    struct Case {
        const char* name;
        bool deactivate;
    };
    for (const Case& c : {Case{"deactivate", true}, Case{"disable", false}}) {
        SCOPED_TRACE(c.name);
        // The counts below are totals for one case, so lines from the previous case have to go.
        Journal().clear();
        GameObject* kept = GameObject::Create("kept");
        auto* rec = kept->AddComponent<Recorder>();
        // Keeps the object through the scene load, so that it is still there to be switched back
        // on.
        DontDestroyOnLoad(kept);
        const RoutineHandle loop = rec->StartRoutine([]() -> Routine {
            // The lambda is a temporary that is gone while the coroutine still runs, so it must
            // capture nothing: captures live in the lambda object, not in the coroutine frame. The
            // loop never ends by itself, so only the engine can stop it.
            for (;;) co_await WaitFrame();
        }());
        // A scene builder runs inside a batch; switching off an object that already runs must still count.
        SceneManager::RegisterScene("next", [kept, rec, c] {
            // The lambda captures by value because the builder is stored and run later by the
            // load; a reference to the loop's own variables could dangle.
            if (c.deactivate) {
                kept->SetActive(false);
            } else {
                rec->SetEnabled(false);
            }
            GameObject::Create("new")->AddComponent<Recorder>();
        });
        SceneManager::LoadSceneAsync("next");
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "kept:OnDisable"), 1);
        // Deactivating the object stops its routine, while disabling only the component leaves the
        // routine running.
        EXPECT_EQ(loop.IsRunning(), !c.deactivate);
        if (c.deactivate) {
            kept->SetActive(true);
        } else {
            rec->SetEnabled(true);
        }
        // One OnEnable from adding the component and one from switching it back on. A missed
        // OnDisable would leave the engine thinking it was still enabled, and the second would not
        // come.
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "kept:OnEnable"), 2);
        DestroyImmediate(kept);
    }
}

/// A transform type nobody registered, so Instantiate falls back to a plain transform.
class OddTransform : public Transform {
public:
    int extra = 7;
};

class Pointer : public Behaviour {
public:
    // Typed more narrowly than Transform, so a plain transform made by the fallback cannot be
    // stored here.
    Ref<OddTransform> target;
};

TEST_F(ReviewTest, InstantiateDoesNotPointAReferenceAtACopyOfAnotherType) {
    ComponentRegistry::Register<Pointer>("ReviewPointer").Field("target", &Pointer::target);
    GameObject* original = GameObject::CreateWith<OddTransform>("odd");
    auto* odd = static_cast<OddTransform*>(original->GetTransform());
    // The reference points inside the tree being copied. Such a reference would normally be
    // redirected to the matching object in the copy.
    original->AddComponent<Pointer>()->target = odd;
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // Compares exact types, since a cast to Transform would succeed for the derived type too.
    EXPECT_EQ(typeid(*copy->GetTransform()), typeid(Transform));
    OddTransform* seen = copy->GetComponent<Pointer>()->target.Get();
    EXPECT_EQ(seen, odd);  // left pointing outside the copy, as for any object the copy does not hold
    ASSERT_NE(seen, nullptr);
    // Reads a member that only the derived type has. Had the reference been redirected to the
    // plain transform, this would read past the end of that object.
    EXPECT_EQ(seen->extra, 7);
    EXPECT_FALSE(errors.empty());  // the fallback itself is reported
}

TEST_F(ReviewTest, AnOperationStaysAliveWhileItsCallbacksRunEvenIfOneDropsTheLastOwner) {
    // The inner pointer is the only strong owner of the operation, and the first callback holds
    // the outer one. That makes a cycle of operation, callback and holder, which the callback
    // breaks by resetting the inner pointer.
    auto holder = std::make_shared<std::shared_ptr<AsyncOperation>>(std::make_shared<AsyncOperation>());
    const std::weak_ptr<AsyncOperation> weak = *holder;
    int seen = 0;
    (*holder)->OnCompleted([holder](AsyncOperation&) { holder->reset(); });
    (*holder)->OnCompleted([&seen](AsyncOperation& op) { seen += op.IsDone() ? 1 : 0; });
    (*holder)->Complete();
    // The second callback runs after the last owner was dropped, and it must still be given a live
    // operation that reports itself done.
    EXPECT_EQ(seen, 1);
    // The operation may keep itself alive only while it completes; once Complete has returned,
    // nothing may hold it.
    EXPECT_TRUE(weak.expired());
}

// Records its hooks like any Recorder and also carries a reference, so one copy shows both the
// wake order and where references end up.
class Linker : public Recorder {
public:
    Ref<GameObject> other;
};

TEST_F(ReviewTest, InstantiateOfALiveTreeWakesTheActivePartFirstAndKeepsOutsideReferences) {
    ComponentRegistry::Register<Linker>("ReviewLinker").Field("other", &Linker::other);
    GameObject* outside = GameObject::Create("outside");
    GameObject* tree = GameObject::Create("tree");
    GameObject* a = GameObject::Create("a", tree->GetTransform());
    GameObject* off = GameObject::Create("off", tree->GetTransform());
    GameObject::Create("b", off->GetTransform())->AddComponent<Linker>();
    off->AddComponent<Linker>();
    // The originals of "off" and "b" were awake before this, but their copies start out inactive
    // and so have not yet had Awake.
    off->SetActive(false);
    tree->AddComponent<Linker>()->other = a;
    a->AddComponent<Linker>()->other = outside;
    // Lets the originals have their Start now, so that the one "tree:Start" counted at the end can
    // only come from the copy.
    FrameLoop::RunFrames(1);
    Journal().clear();

    GameObject* copy = Instantiate(tree);
    ASSERT_NE(copy, nullptr);
    // Awake runs over the whole active part, parent before child, before the first OnEnable. "off"
    // and "b" are missing because their copies are inactive.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tree:Awake", "a:Awake", "tree:OnEnable", "a:OnEnable"}));
    GameObject* copyA = copy->GetTransform()->Find("a")->GetGameObject();
    // "a" lies inside the tree, so the copy refers to its own "a". "outside" does not, so that
    // reference is left alone.
    EXPECT_EQ(copy->GetComponent<Linker>()->other.Get(), copyA);
    EXPECT_EQ(copyA->GetComponent<Linker>()->other.Get(), outside);
    EXPECT_EQ(tree->GetComponent<Linker>()->other.Get(), a);
    Journal().clear();
    copy->GetTransform()->Find("off")->GetGameObject()->SetActive(true);
    // Activating the held-back part wakes it in the same order: Awake for both objects, then
    // OnEnable for both.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"off:Awake", "b:Awake", "off:OnEnable", "b:OnEnable"}));
    Journal().clear();
    FrameLoop::RunFrames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tree:Start"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "tree:Update"), 2);  // the original and the copy
}

// Prefab input that a damaged or hostile bundle may carry.

class Counter : public Behaviour {
public:
    // One field for each numeric type under test, since each has its own limits.
    int count = 0;
    unsigned mask = 0;
    std::int64_t big = 0;
    float weight = 0;
};

TEST_F(ReviewTest, PrefabNumbersOutsideTheFieldsRangeAreErrors) {
    ComponentRegistry::Register<Counter>("ReviewCounter")
        .Field("count", &Counter::count)
        .Field("mask", &Counter::mask)
        .Field("big", &Counter::big)
        .Field("weight", &Counter::weight);
    struct Case {
        const char* field;
        const char* value;
        bool ok;
    };
    // The values sit on or just past a type's limits, or would look valid if cut short: 4294967297
    // is 2^32 + 1 and becomes 1 in 32 bits, and 18446744073709551615 becomes -1 as a signed 64-bit
    // number. 1e39 is above the largest float, about 3.4e38, while 1e-50 is merely too small and
    // is accepted.
    const Case cases[] = {
        {"count", "2147483647", true},   {"count", "-2147483648", true}, {"count", "2147483648", false},
        {"count", "4294967297", false},  {"count", "-9223372036854775808", false},
        {"mask", "4294967295", true},    {"mask", "-1", false},          {"mask", "18446744073709551615", false},
        {"big", "9223372036854775807", true}, {"big", "18446744073709551615", false},
        {"weight", "3.4e38", true},      {"weight", "1e39", false},      {"weight", "-1e300", false},
        {"weight", "1e-50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        errors.clear();
        const std::string text = std::string(R"({"prefab": 1, "root": {"name": "r", "components": [{"type": "ReviewCounter", "fields": {")") +
                                 c.field + "\": " + c.value + "}}]}}";
        GameObject* root = PrefabReader::Read(text, "numbers", {});
        EXPECT_EQ(root != nullptr, c.ok);
        EXPECT_EQ(errors.empty(), c.ok);
        // EXPECT does not stop the test, so the list is checked again before errors[0] is read.
        if (!c.ok && !errors.empty()) {
            EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        }
        if (root) DestroyImmediate(root);
    }
    // The first two wrap to 1 in 32 bits and the third to -1, so a reader that narrowed before
    // checking would see small, ordinary numbers.
    for (const char* layer : {"4294967297", "-4294967295", "18446744073709551615"}) {
        errors.clear();
        const std::string text = std::string(R"({"prefab": 1, "root": {"name": "r", "layer": )") + layer + "}}";
        EXPECT_EQ(PrefabReader::Read(text, "layer", {}), nullptr) << layer;
        EXPECT_EQ(errors.size(), 1u);
    }
    // A refused prefab must not leave a half-built object behind.
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(ReviewTest, PrefabNestedTooDeepIsAnErrorNotACrash) {
    std::string text = R"({"prefab": 1, "root": )";
    // A level opens both an object and an array, so the JSON nests about 60000 deep. A reader that
    // recursed without a limit could run out of stack.
    const int depth = 30000;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    EXPECT_EQ(PrefabReader::Read(text, "nest", {}), nullptr);
    // One error for the whole prefab, not one for each level on the way back out.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("deep"), std::string::npos);
    EXPECT_EQ(World::ObjectCount(), 0u);
    // A reasonable depth and unicode names still read.
    std::string ok = R"({"prefab": 1, "root": )";
    for (int i = 0; i < 40; ++i) ok += R"({"name": "Ünïcødé ✓ 層", "children": [)";
    ok += R"({"name": "leaf"})";
    for (int i = 0; i < 40; ++i) ok += "]}";
    ok += "}";
    GameObject* root = PrefabReader::Read(ok, "fine", {});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Ünïcødé ✓ 層");
    DestroyImmediate(root);
}

TEST_F(ReviewTest, BundleWhoseEntriesTogetherUnpackTooLargeIsRefused) {
    // Each entry is under the per-entry cap, but together they unpack to more than a bundle may hold;
    // with enough of them a few kilobytes of archive would take gigabytes of memory.
    const std::string zeros(60u << 20, '\0');
    // A valid prefab, so that the bundle cannot be refused for lacking a readable one.
    const std::string prefab = R"({"prefab": 1, "root": {"name": "bomb"}})";
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    ASSERT_NE(out, nullptr);
    // zip_close gives up the archive's reference to the source. This extra one keeps the written
    // bytes readable afterwards and is dropped by zip_source_free below.
    zip_source_keep(out);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // The last argument of zip_source_buffer is 0, so libzip neither copies nor frees the data.
    // prefab and zeros must therefore live until zip_close has written the archive.
    zip_file_add(zip, "prefab.json", zip_source_buffer(zip, prefab.data(), prefab.size(), 0), ZIP_FL_ENC_UTF_8);
    // Three pads of 60 MiB unpack to 180 MiB in total.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "pad" + std::to_string(i) + ".bin";
        const zip_int64_t index = zip_file_add(zip, name.c_str(), zip_source_buffer(zip, zeros.data(), zeros.size(), 0), 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    ASSERT_EQ(zip_close(zip), 0);
    ASSERT_EQ(zip_source_open(out), 0);
    // Going to the end and asking for the position gives the archive's size; the second seek goes
    // back to the start for reading.
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ASSERT_EQ(zip_source_read(out, bytes.data(), bytes.size()), size);
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&error);
    // Confirms that the zeros were really packed small, so the refusal below concerns the unpacked
    // size and not a huge archive.
    ASSERT_LT(bytes.size(), 16u << 20);

    EXPECT_EQ(AssetBundle::LoadFromMemory(bytes, "bomb.bundle"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("bomb.bundle"), std::string::npos);
    // A refused bundle must not stay counted as open.
    EXPECT_EQ(AssetBundle::OpenCount(), 0);
}

}  // namespace
