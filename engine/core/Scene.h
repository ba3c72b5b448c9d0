#pragma once

// Scene: owns every scene object and runs the frame loop.

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tolvane::Engine {

// Steps of one frame, in order. Systems outside the core (tweens, animators,
// input, rendering) hook into their step; components get their own hooks.
enum class FrameStage {
    Input,       // platform events, touch state
    FixedStep,   // after each FixedUpdate pass (physics, triggers)
    Tweens,      // after Update and routines
    StateGraphs, // animators and the game-state graph
    Render,      // after LateUpdate and the deferred destroys
    EndOfFrame,  // after the end-of-frame routines
};

// Owns every scene object and runs the frame loop:
// input → fixed steps → Start/Update → routines → tweens → state graphs →
// LateUpdate → deferred destroys → render → end-of-frame routines → destroys.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new live object, optionally under a parent (local pose at identity).
    // Under a parent that is still being built, the object is not live either.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new object that is not live: build a tree under it, inject it, then Spawn it.
    SceneObject& CreateDormant(std::string name, SceneObject* parent = nullptr);
    // Makes a dormant tree live: every component of every active object gets
    // Awake and OnEnable (depth first, parents before children).
    void Spawn(SceneObject& root);

    // Destroys the object and its children: they are detached and read as gone
    // at once, and freed (children first, OnDisable/OnDestroy run) at the end
    // of the frame's update work.
    void Destroy(SceneObject* object);
    void Destroy(SceneObject& object) { Destroy(&object); }
    // Frees everything destroyed so far (normally done by the frame loop).
    void FlushDestroyed();

    // All live root objects (no parent), in creation order.
    std::vector<SceneObject*> Roots() const;
    // Every live object carrying a T, including inactive ones when asked.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> result;
        for (SceneObject* root : Roots()) {
            for (T* c : root->GetComponentsInChildren<T>(includeInactive)) {
                result.push_back(c);
            }
        }
        return result;
    }
    SceneObject* FindByName(const std::string& name) const;
    size_t ObjectCount() const { return m_objects.size(); }

    // Runs one frame that lasted `unscaledSeconds` of real time.
    void RunFrame(float unscaledSeconds);
    Engine::Time& Time() { return m_time; }
    const Engine::Time& Time() const { return m_time; }
    // The shared, re-seedable random generator.
    Random& SharedRandom() { return m_random; }

    using StageHook = std::function<void()>;
    int AddStageHook(FrameStage stage, StageHook hook);
    void RemoveStageHook(int id);

    // Services: engine systems owned by the scene (tween engine, input, ...),
    // looked up by type. The scene destroys them after its objects.
    template <class T> T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        m_services[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
        return ref;
    }
    template <class T> T* TryService() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& Service() const {
        T* s = TryService<T>();
        if (s == nullptr) {
            ThrowMissingService(typeid(T));
        }
        return *s;
    }

    // Routines (used through Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RunningRoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;

    struct RunningRoutine {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        LifeTokenPtr ownerLife;
        Routine::Handle handle;
        double resumeAt = 0.0;
        std::uint64_t readyFrame = 0;
        bool stopped = false;
    };

    [[noreturn]] static void ThrowMissingService(const std::type_info& type);
    SceneObject& NewObject(std::string name, SceneObject* parent, bool live);
    void RegisterComponent(Component& component);
    void WakeComponent(Component& component);
    void OnHierarchyActivated(SceneObject& object);
    void OnHierarchyDeactivated(SceneObject& object);
    void MarkDestroyed(SceneObject& object);
    void FreeTree(SceneObject& object);
    void RunStage(FrameStage stage);
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void ResumeRoutines(bool endOfFrame);
    // Resumes the innermost routine of the chain; returns false when the whole chain has ended.
    bool Step(RunningRoutine& routine);
    void ScheduleWait(RunningRoutine& routine, Routine::Handle waiting);
    void CompactComponents();

    Engine::Time m_time;
    Random m_random;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::unordered_map<const SceneObject*, size_t> m_objectIndex;
    std::vector<SceneObject*> m_pendingDestroy;
    std::vector<Component*> m_components; // awake components; null slots are compacted each frame
    std::vector<Component*> m_pendingStart;
    std::vector<RunningRoutine> m_routines;
    std::uint64_t m_nextRoutineId = 0;
    std::uint64_t m_nextInstanceId = 0;
    double m_fixedAccumulator = 0.0;
    std::map<int, std::pair<FrameStage, StageHook>> m_stageHooks;
    int m_nextHookId = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
    bool m_tearingDown = false;
};

} // namespace Tolvane::Engine
