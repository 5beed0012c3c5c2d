/*
 * Takes objects through creation, activation, frames, cloning, scene loads and destruction, and
 * checks which hooks ran and in what order. Recorder components write "object:hook" entries to one
 * shared journal, and Take returns and empties it, so an expectation covers just what happened
 * since the previous Take. Frames are run by hand, which separates hooks that fire at once, such
 * as Awake, from those that wait for a frame, such as Start and Update. The shared fixture resets
 * the engine and the journal for each test.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;
using quarrow::test::Journal;
using quarrow::test::Recorder;

namespace {

class LifecycleTest : public quarrow::test::CoreFixture {};

// No label is set, so the journal entries carry the object's own name.
Recorder* AddRecorder(GameObject* go) { return go->AddComponent<Recorder>(); }

// Journal returns a reference, so the entries are copied out before the clear.
std::vector<std::string> Take() {
    auto out = Journal();
    Journal().clear();
    return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, AwakeAndEnableRunAtOnceOnActiveObjectsAndWaitOnInactiveOnes) {
    GameObject* root = GameObject::Create("root");
    GameObject* off = GameObject::Create("off", root->GetTransform());
    off->SetActive(false);
    // under is not switched off itself, but it sits below an inactive parent and so has to wait as
    // well.
    GameObject* under = GameObject::Create("under", off->GetTransform());
    AddRecorder(root);
    AddRecorder(off);
    AddRecorder(under);
    EXPECT_EQ(Take(), (V{"root:Awake", "root:OnEnable"}));

    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(Take(), (V{"root:Start", "root:Update"}));

    off->SetActive(true);  // Awake of the whole newly active branch, then OnEnable
    EXPECT_EQ(Take(), (V{"off:Awake", "under:Awake", "off:OnEnable", "under:OnEnable"}));
    FrameLoop::RunFrame(1.0 / 60);
    // Both pending Start calls come before any Update of the frame. root started in the first
    // frame, so it only updates.
    EXPECT_EQ(Take(), (V{"off:Start", "under:Start", "root:Update", "off:Update", "under:Update"}));

    root->SetActive(false);
    // Switching off the root disables the whole branch, parent before child.
    EXPECT_EQ(Take(), (V{"root:OnDisable", "off:OnDisable", "under:OnDisable"}));
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    GameObject* go = GameObject::Create("a");
    // On an active object, adding the component would run Awake and OnEnable at once. The batch
    // holds the hooks back until EndBatch, when the component is already disabled and only Awake
    // is due.
    World::BeginBatch();
    Recorder* r = AddRecorder(go);
    r->SetEnabled(false);
    World::EndBatch();
    EXPECT_EQ(Take(), (V{"a:Awake"}));
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    // Enabling runs OnEnable at once and does not repeat Awake; Start still waits for the next
    // frame.
    EXPECT_EQ(Take(), (V{"a:OnEnable"}));
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(Take(), (V{"a:Start", "a:Update"}));
}

namespace {
// Destroys its victim from inside Update, either at once or through the deferred Destroy. It does
// nothing while the handle is null, which is the case before the test sets it and again after the
// victim is gone.
class DestroysOther : public Behaviour {
public:
    Ref<GameObject> victim;
    bool immediate = false;

protected:
    void Update() override {
        if (!victim) return;
        if (immediate) {
            DestroyImmediate(victim.Get());
        } else {
            Destroy(victim.Get());
        }
    }
};
}  // namespace

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    struct Case {
        bool immediate;
    };
    for (Case c : {Case{false}, Case{true}}) {
        // Sets the fixture up again so that the second pass begins with an empty world; the object
        // count at the end depends on it.
        SetUp();
        GameObject* killer = GameObject::Create("killer");
        GameObject* victim = GameObject::Create("victim");
        GameObject* child = GameObject::Create("child", victim->GetTransform());
        auto* k = killer->AddComponent<DestroysOther>();
        k->immediate = c.immediate;
        AddRecorder(victim);
        AddRecorder(child);
        // The victim is not set yet, so this frame only gets the Start calls out of the way.
        FrameLoop::RunFrame(1.0 / 60);  // starts everyone
        Take();
        k->victim = victim;
        Ref<GameObject> handle(victim);
        FrameLoop::RunFrame(1.0 / 60);
        const V journal = Take();
        // OnDisable goes through the whole tree before the first OnDestroy, parent before child in
        // both rounds.
        EXPECT_EQ(journal, (V{"victim:OnDisable", "child:OnDisable", "victim:OnDestroy", "child:OnDestroy"})) << c.immediate;
        EXPECT_FALSE(handle) << "a handle to a destroyed object reads as null";
        // Only the killer is left, as the child is destroyed together with its parent.
        EXPECT_EQ(World::ObjectCount(), 1u);
    }
}

TEST_F(LifecycleTest, HandleToDestroyedObjectIsNullEvenWhenTheSlotIsReused) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    // A handle to a component must turn null too when the object that owns it is destroyed.
    Ref<Transform> rt(a->GetTransform());
    DestroyImmediate(a);
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_EQ(rt.Get(), nullptr);
    GameObject* b = GameObject::Create("b");  // likely reuses the freed slot
    // If b took over a's slot, the old handle must still not lead to b, so a handle has to tell
    // one occupant of a slot from the next.
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}

namespace {
// Notes in Awake what its references lead to at that moment, so the test can tell whether they
// were set and remapped before the hook ran.
class Linker : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    int number = 0;
    std::string seenInAwake;

protected:
    void Awake() override {
        // Wiring in Awake sees every other object of the same instantiated tree.
        seenInAwake = target ? target->Name() : "none";
        // "+rec" means the recorder's object is active on its own flag, "+off" that it is not; a
        // null handle adds nothing.
        if (recorder) seenInAwake += recorder->GetGameObject()->ActiveSelf() ? "+rec" : "+off";
    }
};
}  // namespace

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    // The registered fields are the ones the copy is expected to carry over. seenInAwake is left
    // out, so its value can only come from the copy's own Awake.
    ComponentRegistry::Register<Linker>("Linker")
        .Field("target", &Linker::target)
        .Field("recorder", &Linker::recorder)
        .Field("number", &Linker::number);
    ComponentRegistry::Register<Recorder>("Recorder").Field("label", &Recorder::label);

    GameObject* outside = GameObject::Create("outside");
    Scene* store = SceneManager::TemplateStore();
    GameObject* tmpl;
    {
        // Objects created while the scope lives go to the template store. The closing brace ends
        // it, so the later Instantiate creates its copy in the active scene.
        SceneManager::CreationScope scope(store);
        tmpl = GameObject::Create("tmpl");
        GameObject* child = GameObject::Create("child", tmpl->GetTransform());
        child->GetTransform()->SetLocalPosition({3, 4, 0});
        auto* l = tmpl->AddComponent<Linker>();
        l->target = child;
        l->number = 7;
        auto* rec = child->AddComponent<Recorder>();
        rec->label = "copy";
        l->recorder = rec;
        GameObject* other = GameObject::Create("other", tmpl->GetTransform());
        auto* l2 = other->AddComponent<Linker>();
        l2->target = outside;  // outside the tree: kept as is
        // The inactive state has to be copied as well; the test checks it on the second child of
        // the copy.
        other->SetActive(false);
    }
    EXPECT_TRUE(Take().empty()) << "templates never awake";

    GameObject* copy = Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), SceneManager::ActiveScene());
    auto* l = copy->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->number, 7);
    ASSERT_TRUE(l->target);
    // The handle must not lead back into the template; the next check shows that it leads to the
    // copy's own child.
    EXPECT_NE(l->target.Get(), tmpl->GetTransform()->GetChild(0)->GetGameObject());
    EXPECT_EQ(l->target.Get(), copy->GetTransform()->GetChild(0)->GetGameObject());
    EXPECT_EQ(l->recorder->label, "copy");
    // One reference is to an object and the other to a component, yet after remapping both must
    // meet at the same copied child.
    EXPECT_EQ(l->recorder->GetGameObject(), l->target.Get());
    EXPECT_EQ(l->seenInAwake, "child+rec");
    EXPECT_EQ(l->target->GetTransform()->LocalPosition(), Vector3(3, 4, 0));
    GameObject* otherCopy = copy->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_FALSE(otherCopy->ActiveSelf());
    EXPECT_EQ(otherCopy->GetComponent<Linker>()->target.Get(), outside);
    // The entries come from the Recorder on the child. Its copied label, "copy", takes the place
    // of the object's name.
    EXPECT_EQ(Take(), (V{"copy:Awake", "copy:OnEnable"}));
}

TEST_F(LifecycleTest, LookupsByTypeTagNameChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* b = GameObject::Create("b", a->GetTransform());
    GameObject* hidden = GameObject::Create("hidden", root->GetTransform());
    a->SetTag("MainCamera");
    auto* rb = AddRecorder(b);
    auto* rh = AddRecorder(hidden);
    hidden->SetActive(false);

    // Searches skip inactive objects by default, so hidden's Recorder is counted only where true
    // is passed.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards begins at the object itself, so it returns b's own transform and not that
    // of a.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->GetTransform());
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), a);
    EXPECT_EQ(GameObject::Find("b"), b);
    // Finding by name skips inactive objects too, although hidden exists.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    // The path is relative to the transform it is called on, so root's own name is not part of it.
    EXPECT_EQ(root->GetTransform()->Find("a/b"), b->GetTransform());
    EXPECT_EQ(rh->GetGameObject(), hidden);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheActiveSceneAndKeepsDontDestroyOnLoadRoots) {
    // Registers only the builder; its objects do not exist until the scene is loaded.
    SceneManager::RegisterScene("next", [] {
        GameObject* go = GameObject::Create("fresh");
        go->AddComponent<Recorder>();
        GameObject::Create("second")->AddComponent<Recorder>();
    });
    GameObject* old = GameObject::Create("old");
    AddRecorder(old);
    GameObject* kept = GameObject::Create("kept");
    AddRecorder(kept);
    DontDestroyOnLoad(kept);
    // Drops the hooks from creation, leaving only what the load causes.
    Take();

    auto op = SceneManager::LoadSceneAsync("next");
    EXPECT_TRUE(op->IsDone()) << "outside a frame the load runs at once";
    // The old scene is torn down before the new one wakes. Both new objects get Awake before
    // either gets OnEnable, and kept has no entries because the load leaves it alone.
    EXPECT_EQ(Take(), (V{"old:OnDisable", "old:OnDestroy", "fresh:Awake", "second:Awake", "fresh:OnEnable", "second:OnEnable"}));
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "next");
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("old"), nullptr);

    // An unknown name still completes the operation and leaves the current scene in place.
    auto bad = SceneManager::LoadSceneAsync("missing");
    EXPECT_TRUE(bad->IsDone());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "next");
}

TEST_F(LifecycleTest, TransformWorldPoseFollowsParentsAndSiblingOrder) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->GetTransform());
    p->GetTransform()->SetLocalPosition({10, 0, 0});
    p->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    p->GetTransform()->SetLocalScale({2, 2, 1});
    c->GetTransform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), a 90 degree
    // turn about z makes it (0, 2, 0), and adding the parent's position gives (10, 2, 0).
    const Vector3 w = c->GetTransform()->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Passing true keeps the world pose, so the parent's 90 degree turn moves into the child's
    // local rotation.
    c->GetTransform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->GetTransform()->Position().y, 2, 1e-4);
    EXPECT_NEAR(c->GetTransform()->LocalEulerAngles().z, 90, 1e-3);

    GameObject* s1 = GameObject::Create("s1", p->GetTransform());
    GameObject* s2 = GameObject::Create("s2", p->GetTransform());
    // c has left the parent, so only s1 and s2 are counted; moving s2 to the front pushes s1 from
    // index 0 to 1.
    s2->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(s2->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(s1->GetTransform()->GetSiblingIndex(), 1);
}

namespace {
// Records each call as a word, so one list shows both the values received and their order.
class FocusProbe : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};
}  // namespace

TEST_F(LifecycleTest, FocusAndPauseReachEveryActiveEnabledBehaviour) {
    auto* on = GameObject::Create("on")->AddComponent<FocusProbe>();
    auto* disabled = GameObject::Create("disabled")->AddComponent<FocusProbe>();
    disabled->SetEnabled(false);
    GameObject* inactive = GameObject::Create("inactive");
    // This component is enabled but its object is inactive, the other reason besides
    // SetEnabled(false) for getting no message.
    auto* off = inactive->AddComponent<FocusProbe>();
    inactive->SetActive(false);
    World::SendApplicationFocus(false);
    World::SendApplicationPause(true);
    World::SendApplicationPause(false);
    World::SendApplicationFocus(true);
    // One entry for each call, in the order sent: focus lost, paused, resumed, focus regained.
    EXPECT_EQ(on->seen, (V{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(disabled->seen.empty());
    EXPECT_TRUE(off->seen.empty());
}
