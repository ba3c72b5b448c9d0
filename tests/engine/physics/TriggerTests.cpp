// Trigger volumes: overlap of boxes and spheres, and enter/stay/exit reports
// on the fixed step whatever the frame rate.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Engine {
namespace {

// Moves its object by a fixed amount every physics step.
class FixedMover : public Component {
public:
    Vector3 step{0.0f};

protected:
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

// Writes what it hears as "enter:Name", "stay:Name", "exit:Name".
class Listener : public Component, public ITriggerHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        log->push_back(GetObject().Name() + " " + what + ":" + other.GetObject().Name());
    }
};

template <class T> T& Add(Scene& scene, const char* name, const Vector3& at, bool trigger) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    T& c = o.AddComponent<T>();
    c.IsTrigger = trigger;
    return c;
}

TEST(TriggerVolumes, BoxesAndSpheresOverlapByTheirRealShapes) {
    struct Case {
        const char* name;
        bool sphereA;
        Vector3 posA;
        Vector3 eulerA;
        bool sphereB;
        Vector3 posB;
        bool overlap;
    };
    const Case cases[] = {
        {"boxes apart", false, {0, 0, 0}, {}, false, {1.1f, 0, 0}, false},
        {"boxes touching", false, {0, 0, 0}, {}, false, {1.0f, 0, 0}, true},
        // Turned 45°, the box's corner reaches 0.707 out: its bounding box would hit.
        {"turned box misses", false, {0, 0, 0}, {0, 0, 45}, false, {1.15f, 1.15f, 0}, false},
        {"turned box hits along its diagonal", false, {0, 0, 0}, {0, 0, 45}, false, {1.15f, 0, 0}, true},
        {"spheres apart", true, {0, 0, 0}, {}, true, {1.01f, 0, 0}, false},
        {"spheres overlap", true, {0, 0, 0}, {}, true, {0.99f, 0, 0}, true},
        // Off the box's corner by more than the radius along the diagonal.
        {"sphere beside a corner", true, {0.9f, 0.9f, 0}, {}, false, {0, 0, 0}, false},
        {"sphere on a face", true, {0.95f, 0, 0}, {}, false, {0, 0, 0}, true},
        {"box then sphere", false, {0, 0, 0}, {}, true, {0.95f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        Collider* a = c.sphereA ? static_cast<Collider*>(&Add<SphereCollider>(scene, "A", c.posA, true))
                                : &Add<BoxCollider>(scene, "A", c.posA, true);
        a->GetTransform().SetEulerAngles(c.eulerA);
        Collider* b = c.sphereB ? static_cast<Collider*>(&Add<SphereCollider>(scene, "B", c.posB, false))
                                : &Add<BoxCollider>(scene, "B", c.posB, false);
        EXPECT_EQ(TriggerSystem::Overlaps(*a, *b), c.overlap) << c.name;
        EXPECT_EQ(TriggerSystem::Overlaps(*b, *a), c.overlap) << c.name << " (swapped)";
    }
    // Scale grows the shapes.
    Scene scene;
    auto& big = Add<SphereCollider>(scene, "Big", {0, 0, 0}, true);
    auto& box = Add<BoxCollider>(scene, "Box", {2.0f, 0, 0}, false);
    EXPECT_FALSE(TriggerSystem::Overlaps(big, box));
    big.GetTransform().SetLocalScale({1, 3.2f, 1});
    EXPECT_TRUE(TriggerSystem::Overlaps(big, box));
}

// A box sliding through a trigger at 0.05 per fixed step (0.02 s), from
// x = -2.01, for 3 s of
// game time cut into frames of `frame` seconds: what happened at which step.
std::vector<std::string> SlideThrough(float frame) {
    Scene scene;
    std::vector<std::string> log;
    auto& trigger = Add<BoxCollider>(scene, "Gate", {0, 0, 0}, true);
    trigger.GetObject().AddComponent<Listener>().log = &log;
    auto& box = Add<BoxCollider>(scene, "Crate", {-2.01f, 0, 0}, false);
    box.Size = Vector3(0.5f);
    box.GetObject().AddComponent<Listener>().log = &log;
    box.GetObject().AddComponent<FixedMover>().step = {0.05f, 0, 0};
    auto& system = TriggerSystem::Of(scene);
    system.OnTrigger.Subscribe([&](Collider&, Collider&, TriggerPhase phase) {
        if (phase != TriggerPhase::Stay) {
            log.push_back("step " + std::to_string(system.Steps()));
        }
    });
    // Components start in the frame's update, after its fixed steps: a frame
    // of no time starts the mover before the clock runs.
    scene.RunFrame(0.0f);
    const int frames = static_cast<int>(std::lround(3.0f / frame));
    for (int i = 0; i < frames; ++i) {
        scene.RunFrame(frame);
    }
    return log;
}

TEST(TriggerVolumes, EnterStayAndExitComeOnTheFixedStepWhateverTheFrameRate) {
    const std::vector<std::string> reference = SlideThrough(1.0f / 60.0f);
    // Edges meet while the crate's centre is within 0.75 of the gate's: after
    // steps 26 (x = -0.71) to 55 (x = 0.74).
    ASSERT_GE(reference.size(), 4u);
    EXPECT_EQ(reference[0], "step 26");
    EXPECT_EQ(reference[1], "Gate enter:Crate");
    EXPECT_EQ(reference[2], "Crate enter:Gate");
    EXPECT_EQ(reference[3], "Gate stay:Crate");
    const auto stays = std::count(reference.begin(), reference.end(), "Gate stay:Crate");
    EXPECT_EQ(stays, 29);
    EXPECT_EQ(std::count(reference.begin(), reference.end(), "Crate stay:Gate"), 29);
    EXPECT_EQ(reference[reference.size() - 3], "step 56");
    EXPECT_EQ(reference[reference.size() - 2], "Gate exit:Crate");
    EXPECT_EQ(reference.back(), "Crate exit:Gate");
    for (const float frame : {1.0f / 30.0f, 1.0f / 144.0f, 0.1f}) {
        EXPECT_EQ(SlideThrough(frame), reference) << frame;
    }
}

TEST(TriggerVolumes, LeavingByDeactivationExitsAndDestructionEndsQuietly) {
    Scene scene;
    std::vector<std::string> log;
    auto& trigger = Add<SphereCollider>(scene, "Pool", {0, 0, 0}, true);
    trigger.Radius = 2.0f;
    trigger.GetObject().AddComponent<Listener>().log = &log;
    auto& a = Add<BoxCollider>(scene, "Fish", {0.5f, 0, 0}, false);
    auto& b = Add<BoxCollider>(scene, "Float", {-0.5f, 0, 0}, false);
    // A second trigger meeting the first: one pair, reported once per step.
    Add<BoxCollider>(scene, "Net", {0, 1, 0}, true);
    scene.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"Pool enter:Fish", "Pool enter:Float", "Pool enter:Net"}));
    log.clear();
    a.GetObject().SetActive(false);
    scene.Destroy(b.GetObject());
    scene.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"Pool exit:Fish", "Pool stay:Net"}));
    log.clear();
    a.GetObject().SetActive(true);
    scene.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"Pool stay:Net", "Pool enter:Fish"}));

    // Plain colliders never report to each other.
    Scene plain;
    std::vector<std::string> quiet;
    Add<BoxCollider>(plain, "A", {0, 0, 0}, false).GetObject().AddComponent<Listener>().log = &quiet;
    Add<BoxCollider>(plain, "B", {0.2f, 0, 0}, false);
    plain.RunFrame(0.1f);
    EXPECT_TRUE(quiet.empty());
}

} // namespace
} // namespace Tolvane::Engine
