/*
 * Checks the life of scene objects and their components: the order of hooks, delayed destruction,
 * activation through the hierarchy, dormant trees, lookup by type and the stages of a frame. Most
 * tests attach a Recorder, which writes each hook to a journal owned by the test, then run frames
 * and compare the journal. Clearing it between steps leaves only what the next step caused.
 */
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Tolvane::Engine;

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "")
        : m_journal(journal), m_tag(std::move(tag)) {}

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const std::string& hook) { m_journal.push_back(m_tag.empty() ? hook : m_tag + ":" + hook); }
    // Held by reference, so the journal must outlive the scene. The tests declare it before the
    // scene, and locals are destroyed in reverse order.
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

struct Base : Component {};
struct Derived : Base {};
struct IFace {
    virtual ~IFace() = default;
};
// IFace has no tie to Component, which makes this the case for finding a component by an
// interface.
struct WithInterface : Component, IFace {};

} // namespace

TEST(Scene, HooksRunInLifecycleOrder) {
    std::vector<std::string> journal;
    {
        Scene scene;
        SceneObject& o = scene.CreateObject("o");
        o.AddComponent<Recorder>(journal);
        // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
        EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
        scene.RunFrame(0.016f);
        EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
        journal.clear();
        scene.Destroy(o);
        EXPECT_TRUE(journal.empty()) << "hooks run when the object is freed, not at the Destroy call";
        scene.RunFrame(0.016f);
        EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    }
}

TEST(Scene, DestroyedHandleReadsNullAtOnceAndChildrenAreFreedFirst) {
    std::vector<std::string> journal;
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Recorder>(journal, "parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    auto& childRecorder = child.AddComponent<Recorder>(journal, "child");
    ObjectRef<SceneObject> parentRef(parent);
    ObjectRef<Recorder> childRef(childRecorder);
    journal.clear();

    scene.Destroy(parent);
    // Handles to the child and its component read null as well, though the objects are freed only
    // in the next frame.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.FindByName("parent"), nullptr);
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:OnDisable", "child:OnDestroy", "parent:OnDisable",
                                                 "parent:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_FALSE(parentRef);
}

TEST(Scene, DestroyedObjectGetsNoMoreUpdatesThisFrame) {
    std::vector<std::string> journal;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>(journal);
    scene.RunFrame(0.016f);
    scene.Destroy(o);
    journal.clear();
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST(Scene, DeactivationDisablesDescendantsAndReactivationEnablesThem) {
    std::vector<std::string> journal;
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    child.AddComponent<Recorder>(journal);
    // This frame gets Start out of the way, so that the last check can show that reactivation does
    // not run it again.
    scene.RunFrame(0.016f);
    journal.clear();

    root.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched; only its state through the parent changes.
    EXPECT_TRUE(child.ActiveSelf());
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable"}));
    journal.clear();
    root.SetActive(true);
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnEnable", "Update", "LateUpdate"}));
}

TEST(Scene, InactiveObjectIsAwokenOnFirstActivation) {
    std::vector<std::string> journal;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    o.AddComponent<Recorder>(journal);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    // No frame has run: SetActive itself wakes the component.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(Scene, DormantTreeWakesOnlyWhenSpawned) {
    std::vector<std::string> journal;
    Scene scene;
    SceneObject& root = scene.CreateDormant("template");
    root.AddComponent<Recorder>(journal, "root");
    // A child created under a dormant parent is dormant too.
    SceneObject& part = scene.CreateObject("part", &root);
    part.AddComponent<Recorder>(journal, "part");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(part.IsLive());
    // Waking goes from parent to child, with both hooks of one object before the next object.
    // Destruction goes the other way, children first.
    scene.Spawn(root);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"root:Awake", "root:OnEnable", "part:Awake", "part:OnEnable"}));
}

TEST(Scene, ComponentLookupCoversBaseClassesInterfacesChildrenAndParents) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    auto& derived = child.AddComponent<Derived>();
    auto& withInterface = root.AddComponent<WithInterface>();

    EXPECT_EQ(child.GetComponent<Base>(), &derived);
    // IFace is the second base, so its pointer need not equal the component's address; the cast
    // gives the adjusted one.
    EXPECT_EQ(root.GetComponent<IFace>(), static_cast<IFace*>(&withInterface));
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &derived);
    EXPECT_EQ(child.GetComponentInParent<WithInterface>(), &withInterface);
    child.SetActive(false);
    // An inactive child is skipped unless the flag asks for it.
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &derived);
    // Only the Derived component counts, as WithInterface comes straight from Component.
    EXPECT_EQ(scene.FindAll<Base>(true).size(), 1u);
}

TEST(Scene, RunTimeClassNamesAreNamespaceQualified) {
    Scene scene;
    auto& d = scene.CreateObject("o").AddComponent<Derived>();
    EXPECT_EQ(d.ClassName(), "Derived");
    // The class sits in an unnamed namespace, whose spelling depends on the compiler, so only part
    // of the full name is checked.
    EXPECT_NE(d.FullClassName().find("Derived"), std::string::npos);
    EXPECT_EQ(ShortTypeName(typeid(Tolvane::Engine::Scene)), "Scene");
    EXPECT_EQ(DottedTypeName(typeid(Tolvane::Engine::Scene)), "Tolvane.Engine.Scene");
}

TEST(Scene, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            // Without the flag, each frame would create one more object.
            if (!done) {
                done = true;
                GetScene().CreateObject("late").AddComponent<Recorder>(*journal);
            }
        }
    };
    std::vector<std::string> journal;
    Scene scene;
    scene.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
    scene.RunFrame(0.016f);
    // The new component is awake within the spawner's Update but gets no LateUpdate in that frame,
    // since Start has to come first.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"})) << "no steps before Start";
    journal.clear();
    scene.RunFrame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Update", "LateUpdate"}));
}

TEST(Scene, StageHooksRunInFrameOrder) {
    Scene scene;
    std::vector<std::string> order;
    // The hooks are added out of order on purpose, so the order of the calls can only come from
    // the stages.
    scene.AddStageHook(FrameStage::Render, [&] { order.push_back("render"); });
    scene.AddStageHook(FrameStage::Tweens, [&] { order.push_back("tweens"); });
    scene.AddStageHook(FrameStage::Input, [&] { order.push_back("input"); });
    scene.AddStageHook(FrameStage::StateGraphs, [&] { order.push_back("graphs"); });
    scene.RunFrame(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "tweens", "graphs", "render"}));
}

TEST(Scene, FixedStepsFollowGameTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Scene scene;
    auto& counter = scene.CreateObject("c").AddComponent<Counter>();
    // A step of zero runs Start without adding game time, so the count below begins at 0.
    scene.RunFrame(0.0f); // Start
    for (int i = 0; i < 50; ++i) {
        scene.RunFrame(0.01f);
    }
    // 50 frames of 0.01 s with a fixed step of 0.02 s give one step every second frame.
    EXPECT_EQ(counter.fixed, 25); // 0.5 s at the 0.02 s default step
}
