/*
 * Keeps the scene's objects and drives their components, routines and stage hooks through each
 * frame. Waking a component puts it in the frame's list and the pending-start list, and RunUpdates
 * starts it before its first update. Destruction has two phases: Destroy marks a tree dead at
 * once, and FlushDestroyed later runs the hooks and releases the memory. Routines share one list,
 * in which Step advances a chain of coroutines and ScheduleWait records when it may go on. Hooks
 * can add to these lists while they are being walked, so the frame loops go by index up to a count
 * taken beforehand.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Tolvane::Engine {

namespace {
// Float noise allowance when comparing game time against a routine's wake time.
constexpr double kTimeEpsilon = 1e-9;
// Upper bound of fixed steps in one frame, so a long stall does not snowball.
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

Scene::Scene() = default;

Scene::~Scene() {
    m_tearingDown = true;
    // Destroying a frame runs the destructors of its locals, which may refer to scene objects, so
    // this comes before any object is freed.
    for (auto& r : m_routines) {
        if (r.handle) {
            Routine::DestroyChain(r.handle);
            r.handle = {};
        }
    }
    m_routines.clear();
    FlushDestroyed();
    // Newest roots go first, one at a time: objects made later (a level, a
    // panel) may still talk to the long-lived ones made before them (the
    // controllers) while they are torn down.
    auto roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Destroy(*it);
        FlushDestroyed();
    }
    // Dormant trees are not roots of the live scene; free them too.
    for (const auto& object : m_objects) {
        if (!object->IsDestroyed() && object->Parent() == nullptr) {
            m_pendingDestroy.push_back(object.get());
            MarkDestroyed(*object);
        }
    }
    FlushDestroyed();
    m_objects.clear();
    // Services go last, so the OnDisable and OnDestroy hooks run above can still look them up.
    m_services.clear();
}

void Scene::ThrowMissingService(const std::type_info& type) {
    throw std::logic_error("Scene: no service of type " + DottedTypeName(type));
}

SceneObject& Scene::NewObject(std::string name, SceneObject* parent, bool live) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.m_live = live;
    // Records the slot the object is about to take, so it must be set before the push; FreeTree
    // uses it to find the slot without a search.
    m_objectIndex[&ref] = m_objects.size();
    m_objects.push_back(std::move(object));
    if (parent != nullptr) {
        ref.GetTransform().SetParent(&parent->GetTransform(), false);
    }
    return ref;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    const bool live = parent == nullptr || parent->IsLive();
    return NewObject(std::move(name), parent, live);
}

SceneObject& Scene::CreateDormant(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

void Scene::Spawn(SceneObject& root) {
    if (root.IsDestroyed()) {
        return;
    }
    // The whole tree is collected and marked live before the first Awake runs, so that no Awake
    // meets a half-live tree.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_live = true;
        order.push_back(o);
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so that the first child is popped first: a root R with children A
        // (which has a child A1) and B gives R, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->Object());
        }
    }
    for (SceneObject* o : order) {
        // An earlier Awake may have destroyed or deactivated this object since the list was built.
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) {
            continue;
        }
        // Components added by an Awake are woken by AddComponent itself; walk by index.
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.IsAlive() && o->ActiveInHierarchy()) {
                WakeComponent(c);
            }
        }
    }
}

void Scene::RegisterComponent(Component& component) {
    // Keeps a component from entering the two lists twice, which would update it twice a frame.
    if (component.m_registered) {
        return;
    }
    component.m_registered = true;
    m_components.push_back(&component);
    m_pendingStart.push_back(&component);
}

void Scene::WakeComponent(Component& c) {
    // Awake runs once in a component's life, while OnEnable runs again after each deactivation,
    // which clears its flag. Both flags are set before the hook is called, so a nested wake from
    // inside the hook does not repeat it.
    if (!c.m_awake) {
        c.m_awake = true;
        RegisterComponent(c);
        c.Awake();
    }
    // Checked afresh, because Awake itself may have destroyed, disabled or deactivated the
    // component.
    if (c.IsAlive() && c.m_enabled && !c.m_onEnableCalled && c.m_object->ActiveInHierarchy()) {
        c.m_onEnableCalled = true;
        c.OnEnable();
    }
}

void Scene::OnHierarchyActivated(SceneObject& object) {
    // An object switched off by its own flag also keeps everything below it inactive, so the walk
    // ends here.
    if (!object.m_activeSelf || object.IsDestroyed()) {
        return;
    }
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.IsAlive() && object.ActiveInHierarchy()) {
            WakeComponent(c);
        }
    }
    // Walks a copy of the list, since a hook may change the parent of a child.
    const auto children = object.Children();
    for (SceneObject* child : children) {
        OnHierarchyActivated(*child);
    }
}

void Scene::OnHierarchyDeactivated(SceneObject& object) {
    for (const auto& c : object.m_components) {
        if (c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            c->OnDisable();
        }
        // Routines are ended, not paused: activating the object again does not bring them back.
        StopRoutinesOf(*c);
    }
    const auto children = object.Children();
    for (SceneObject* child : children) {
        // A subtree under a child that is itself switched off was already inactive, so nothing in
        // it needs disabling.
        if (child->m_activeSelf) {
            OnHierarchyDeactivated(*child);
        }
    }
}

void Scene::Destroy(SceneObject* object) {
    // Marking covers the whole tree, so a second call, or one for a child of a destroyed object,
    // returns here and nothing is queued twice.
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    MarkDestroyed(*object);
    // Only the top of the tree is detached and queued; its children stay attached, because
    // FreeTree reaches them through it.
    object->GetTransform().DetachFromParent();
    m_pendingDestroy.push_back(object);
}

void Scene::MarkDestroyed(SceneObject& object) {
    // Each ObjectRef shares this token, so clearing it makes the handles read as null while the
    // memory still exists.
    object.m_life->alive = false;
    for (const auto& c : object.m_components) {
        c->m_life->alive = false;
    }
    for (Transform* child : object.GetTransform().Children()) {
        MarkDestroyed(child->Object());
    }
}

void Scene::FlushDestroyed() {
    // Hooks run by FreeTree may destroy more objects; those land in the emptied queue and are
    // taken by the next pass.
    while (!m_pendingDestroy.empty()) {
        // Every component of the batch is already marked dead: drop them from
        // the frame's lists before their memory goes.
        CompactComponents();
        std::vector<SceneObject*> batch;
        batch.swap(m_pendingDestroy);
        for (SceneObject* object : batch) {
            FreeTree(*object);
        }
    }
    CompactComponents();
}

void Scene::FreeTree(SceneObject& object) {
    const auto children = object.Children();
    for (SceneObject* child : children) {
        FreeTree(*child);
    }
    for (const auto& c : object.m_components) {
        StopRoutinesOf(*c);
        if (c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            c->OnDisable();
        }
        // A component that was never woken, as in a dormant tree, gets no OnDestroy.
        if (c->m_awake) {
            c->OnDestroy();
        }
    }
    // OnDestroy hooks may have parented new objects here; hand them to the destroy queue.
    for (SceneObject* late : object.Children()) {
        late->GetTransform().DetachFromParent();
        if (!late->IsDestroyed()) {
            MarkDestroyed(*late);
        }
        m_pendingDestroy.push_back(late);
    }
    object.GetTransform().DetachFromParent();
    auto it = m_objectIndex.find(&object);
    if (it == m_objectIndex.end()) {
        return;
    }
    const size_t index = it->second;
    m_objectIndex.erase(it);
    // Fills the gap with the last object instead of shifting: freeing B from {A, B, C, D} moves D
    // to slot 1, corrects its index and pops the end, leaving {A, D, C}.
    if (index != m_objects.size() - 1) {
        std::swap(m_objects[index], m_objects.back());
        m_objectIndex[m_objects[index].get()] = index;
    }
    m_objects.pop_back();
}

void Scene::CompactComponents() {
    const auto dead = [](Component* c) { return c == nullptr || !c->IsAlive(); };
    // Erasing shifts later entries down, so this must not run inside a loop that walks
    // m_components by index.
    std::erase_if(m_components, dead);
    std::erase_if(m_pendingStart, dead);
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : m_objects) {
        if (o->m_live && !o->IsDestroyed() && o->Parent() == nullptr) {
            roots.push_back(o.get());
        }
    }
    // FreeTree's swap disturbs the slot order, so creation order has to be restored from the
    // instance ids.
    std::sort(roots.begin(), roots.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->InstanceId() < b->InstanceId(); });
    return roots;
}

SceneObject* Scene::FindByName(const std::string& name) const {
    SceneObject* best = nullptr;
    for (const auto& o : m_objects) {
        // Inactive objects match too. Among equal names the lowest instance id wins, so the result
        // does not depend on slot order; without a match it is null.
        if (o->m_live && !o->IsDestroyed() && o->Name() == name &&
            (best == nullptr || o->InstanceId() < best->InstanceId())) {
            best = o.get();
        }
    }
    return best;
}

int Scene::AddStageHook(FrameStage stage, StageHook hook) {
    // Ids start at 1 and grow, and the map is sorted by them, which gives RunStage its order.
    const int id = ++m_nextHookId;
    m_stageHooks.emplace(id, std::make_pair(stage, std::move(hook)));
    return id;
}

void Scene::RemoveStageHook(int id) {
    // A hook removed while its stage is running may still run in that pass, since RunStage works
    // on copies.
    m_stageHooks.erase(id);
}

void Scene::RunStage(FrameStage stage) {
    // Hooks run in the order they were added; copy so a hook may add or remove hooks.
    std::vector<StageHook> hooks;
    for (const auto& [id, entry] : m_stageHooks) {
        if (entry.first == stage) {
            hooks.push_back(entry.second);
        }
    }
    for (auto& hook : hooks) {
        hook();
    }
}

void Scene::RunFrame(float unscaledSeconds) {
    m_time.BeginFrame(unscaledSeconds);
    RunStage(FrameStage::Input);
    RunFixedSteps();
    RunUpdates();
    ResumeRoutines(false);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::StateGraphs);
    RunLateUpdates();
    // Objects destroyed during the updates are freed before drawing; the second flush below takes
    // those destroyed by render hooks, end-of-frame routines and later hooks.
    FlushDestroyed();
    RunStage(FrameStage::Render);
    ResumeRoutines(true);
    RunStage(FrameStage::EndOfFrame);
    FlushDestroyed();
}

void Scene::RunFixedSteps() {
    m_fixedAccumulator += m_time.DeltaTime();
    const double step = m_time.FixedDeltaTime();
    int steps = 0;
    // Unused time carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01. The epsilon keeps a rounding error just below one step from delaying it by a frame.
    while (m_fixedAccumulator + kTimeEpsilon >= step) {
        // At the ninth step the remaining time is dropped: a stall of 1 second at a step of 0.02
        // is worth 50 steps, but eight run.
        if (++steps > kMaxFixedStepsPerFrame) {
            m_fixedAccumulator = 0.0;
            break;
        }
        const size_t count = m_components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = m_components[i];
            if (c != nullptr && c->m_started && c->IsActiveAndEnabled()) {
                c->FixedUpdate();
            }
        }
        RunStage(FrameStage::FixedStep);
        m_fixedAccumulator -= step;
    }
}

void Scene::RunUpdates() {
    std::vector<Component*> pending;
    // Swapping empties the queue first, so components woken by a Start, and those put back below
    // because they are inactive, wait for the next frame.
    pending.swap(m_pendingStart);
    for (Component* c : pending) {
        if (c == nullptr || !c->IsAlive() || c->m_started) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            m_pendingStart.push_back(c);
            continue;
        }
        c->m_started = true;
        c->Start();
    }
    // Updates begin only after the whole start pass. Components registered during that pass are
    // within this count but not yet started, so they are skipped.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c != nullptr && c->m_started && c->IsActiveAndEnabled()) {
            c->Update();
        }
    }
}

void Scene::RunLateUpdates() {
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        // There is no start pass here, so a component woken since RunUpdates gets its first
        // LateUpdate next frame at the earliest.
        if (c != nullptr && c->m_started && c->IsActiveAndEnabled()) {
            c->LateUpdate();
        }
    }
}

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    // On this throw the routine still belongs to the parameter, whose destructor frees it; from
    // Release on, the list entry holds the frame.
    if (!owner.IsAlive() || !owner.GetObject().ActiveInHierarchy()) {
        throw std::logic_error("Routine couldn't be started because the scene object '" +
                               owner.GetObject().Name() + "' is inactive or destroyed");
    }
    RunningRoutine entry;
    entry.id = ++m_nextRoutineId;
    entry.owner = &owner;
    entry.ownerLife = owner.Life();
    entry.handle = routine.Release();
    m_routines.push_back(std::move(entry));
    const std::uint64_t id = m_routines.back().id;
    // Runs at once up to its first wait. Step works on a copy that is written
    // back, because the routine may start other routines (growing the list).
    RunningRoutine running = m_routines.back();
    bool alive = false;
    try {
        alive = Step(running);
    } catch (...) {
        // Step has already freed the chain. The entry is only flagged, not erased, because
        // ResumeRoutines may be walking the list by index further up the call stack.
        for (auto& r : m_routines) {
            if (r.id == id) {
                r.handle = {};
                r.stopped = true;
            }
        }
        throw;
    }
    for (auto& r : m_routines) {
        if (r.id == id) {
            // The routine may have been stopped while it ran; that flag is in the list entry, not
            // in the copy, and must survive the write-back.
            const bool stopped = r.stopped;
            r = running;
            r.stopped = stopped || !alive;
            if (r.stopped && r.handle) {
                Routine::DestroyChain(r.handle);
                r.handle = {};
            }
            break;
        }
    }
    // A routine that ended before its first wait yields id 0, which tests as false.
    return RoutineHandle{alive ? id : 0};
}

void Scene::StopRoutine(RoutineHandle handle) {
    for (auto& r : m_routines) {
        if (r.id == handle.id && !r.stopped) {
            // Only a flag is set, since a routine may stop itself and its frame cannot be
            // destroyed while it executes; ResumeRoutines frees it later.
            r.stopped = true;
            return;
        }
    }
}

void Scene::StopRoutinesOf(const Component& owner) {
    for (auto& r : m_routines) {
        if (r.owner == &owner) {
            r.stopped = true;
        }
    }
}

bool Scene::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle) {
        return false;
    }
    for (const auto& r : m_routines) {
        if (r.id == handle.id) {
            // Asks the shared token rather than the owner pointer, which may refer to freed
            // memory.
            return !r.stopped && r.ownerLife->alive;
        }
    }
    return false;
}

size_t Scene::RunningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(m_routines.begin(), m_routines.end(),
                      [](const RunningRoutine& r) { return !r.stopped && r.ownerLife->alive; }));
}

bool Scene::Step(RunningRoutine& routine) {
    // When P awaits C, P suspends with Child and the next round resumes C. When C ends, its frame
    // is destroyed, the link is cleared and another round resumes P, all within one call.
    while (true) {
        // The innermost routine of the chain is the one that waits.
        Routine::Handle parent{};
        Routine::Handle current = routine.handle;
        while (current.promise().child) {
            parent = current;
            current = current.promise().child;
        }
        current.promise().waitKind = Routine::WaitKind::None;
        current.resume();
        if (!current.done()) {
            if (current.promise().waitKind == Routine::WaitKind::Child) {
                continue; // the awaited routine starts at once
            }
            ScheduleWait(routine, current);
            return true;
        }
        // Copied out first, because the promise dies with the frame destroyed below.
        const std::exception_ptr error = current.promise().error;
        if (parent) {
            parent.promise().child = {};
            current.destroy();
        } else {
            current.destroy();
            routine.handle = {};
        }
        // An error in a child is not delivered to the awaiting parent: the rest of the chain is
        // destroyed and the caller of Step gets the exception.
        if (error) {
            if (routine.handle) {
                Routine::DestroyChain(routine.handle);
                routine.handle = {};
            }
            std::rethrow_exception(error);
        }
        if (!parent) {
            return false;
        }
        // The child ended: its parent continues in the same step.
    }
}

void Scene::ScheduleWait(RunningRoutine& routine, Routine::Handle waiting) {
    const auto& promise = waiting.promise();
    // Even a wait of zero seconds lasts until the next frame. In frame 10 at time 2.0, WaitSeconds
    // 0.5 gives readyFrame 11 and resumeAt 2.5.
    routine.readyFrame = m_time.FrameCount() + 1;
    routine.resumeAt = 0.0;
    if (promise.waitKind == Routine::WaitKind::Seconds) {
        routine.resumeAt = m_time.Now() + promise.waitSeconds;
    } else if (promise.waitKind == Routine::WaitKind::EndOfFrame) {
        // The current frame qualifies, so a wait begun during the updates ends after this frame's
        // rendering.
        routine.readyFrame = m_time.FrameCount();
    }
}

void Scene::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass have already run to their first wait and lie beyond the
    // count.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped || !m_routines[i].handle) {
            continue;
        }
        // The token is tested first, because the owner may be dereferenced only while it is alive.
        if (!m_routines[i].ownerLife->alive || !m_routines[i].owner->GetObject().ActiveInHierarchy()) {
            m_routines[i].stopped = true;
            continue;
        }
        Routine::Handle current = m_routines[i].handle;
        while (current.promise().child) {
            current = current.promise().child;
        }
        const auto& promise = current.promise();
        const bool frameReady = m_time.FrameCount() >= m_routines[i].readyFrame;
        bool ready = false;
        switch (promise.waitKind) {
        case Routine::WaitKind::EndOfFrame:
            ready = endOfFrame && frameReady;
            break;
        case Routine::WaitKind::Seconds:
            ready = !endOfFrame && frameReady && m_time.Now() + kTimeEpsilon >= m_routines[i].resumeAt;
            break;
        case Routine::WaitKind::Until:
            // The predicate is called only once the frame condition holds, and an empty one counts
            // as fulfilled.
            ready = !endOfFrame && frameReady && (!promise.waitUntil || promise.waitUntil());
            break;
        default:
            ready = !endOfFrame && frameReady;
            break;
        }
        if (!ready) {
            continue;
        }
        // Entries are reached by index and stepped as a copy, because a routine that starts
        // another may reallocate the vector.
        RunningRoutine running = m_routines[i];
        bool alive = false;
        try {
            alive = Step(running);
        } catch (...) {
            // Step already freed the failed chain; forget it before the error leaves.
            m_routines[i].handle = {};
            m_routines[i].stopped = true;
            throw;
        }
        const bool stoppedMeanwhile = m_routines[i].stopped;
        m_routines[i] = running;
        m_routines[i].stopped = stoppedMeanwhile || !alive;
    }
    // Freeing and erasing wait until the walk is over, so indices stay valid and no routine's
    // frame is destroyed while it runs.
    for (auto& r : m_routines) {
        if (r.stopped && r.handle) {
            Routine::DestroyChain(r.handle);
            r.handle = {};
        }
    }
    std::erase_if(m_routines, [](const RunningRoutine& r) { return r.stopped || !r.handle; });
}

} // namespace Tolvane::Engine
