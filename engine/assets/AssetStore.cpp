/*
 * Keeps assets in one labelled list and hands them out by label through a load handle whose copies
 * share one outcome. LoadAssetsAsync queues a request or, in immediate mode, runs it on the spot;
 * ProcessPending, hooked to the scene's input stage, runs the queued ones. Run walks the list in
 * registration order, builds a specimen for a matching template that has none, reports each asset
 * and then settles the handle. A handle settles once, and that releases its callbacks and lets
 * Assets answer.
 */
#include "engine/assets/AssetStore.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Tolvane::Engine::Assets {

// ---- Prefab

Prefab::Prefab(std::string name, Container::TemplateBuilder builder)
    : m_name(std::move(name)), m_builder(std::move(builder)) {
    // Rejecting an empty builder here lets Instantiate and the store's Run use it without a check
    // of their own.
    if (!m_builder) {
        throw std::invalid_argument("Prefab '" + m_name + "' has no builder");
    }
}

SceneObject& Prefab::Instantiate(Container& container, SceneObject* parent) const {
    return container.Instantiate(m_name, m_builder, parent);
}

// ---- AssetLoad

struct AssetLoad::State {
    bool done = false;
    std::exception_ptr error;
    std::vector<Object*> assets;
    std::vector<std::function<void(const AssetLoad&)>> callbacks;
};

AssetLoad::AssetLoad() : m_state(std::make_shared<State>()) {}

bool AssetLoad::IsDone() const {
    return m_state->done;
}
bool AssetLoad::Failed() const {
    return m_state->done && m_state->error != nullptr;
}
std::exception_ptr AssetLoad::Error() const {
    return m_state->error;
}

const std::vector<Object*>& AssetLoad::Assets() const {
    if (!m_state->done) {
        throw std::logic_error("AssetLoad: the load has not completed");
    }
    if (m_state->error) {
        std::rethrow_exception(m_state->error);
    }
    return m_state->assets;
}

void AssetLoad::OnCompleted(std::function<void(const AssetLoad&)> callback) const {
    if (m_state->done) {
        callback(*this);
        return;
    }
    m_state->callbacks.push_back(std::move(callback));
}

// The order matters: done is set and the list moved out before the first callback runs. A callback
// that calls OnCompleted on the same load therefore runs its new callback at once instead of
// growing the vector being walked.
void AssetLoad::Finish() const {
    m_state->done = true;
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

void AssetLoad::Complete(std::vector<Object*> assets) const {
    // The first outcome stands: a later Complete or Fail changes nothing and runs no callbacks.
    if (m_state->done) {
        return;
    }
    m_state->assets = std::move(assets);
    Finish();
}

void AssetLoad::Fail(std::exception_ptr error) const {
    if (m_state->done) {
        return;
    }
    m_state->error = std::move(error);
    Finish();
}

AssetLoad AssetLoad::FromResult(std::vector<Object*> assets) {
    AssetLoad load;
    load.Complete(std::move(assets));
    return load;
}

AssetLoad AssetLoad::FromError(std::exception_ptr error) {
    AssetLoad load;
    load.Fail(std::move(error));
    return load;
}

// Counts down a shared counter, one step per load, and settles the combined handle at zero. With
// three loads it goes 3, 2, 1, 0, and only the last callback does the merging. Assets are joined
// in list order, not completion order, and an asset found by two loads appears twice.
AssetLoad AssetLoad::WhenAll(const std::vector<AssetLoad>& loads) {
    AssetLoad all;
    // With no loads there would be no callback to bring the counter to zero, so the handle would
    // stay pending for good.
    if (loads.empty()) {
        all.Complete({});
        return all;
    }
    auto remaining = std::make_shared<std::size_t>(loads.size());
    for (const AssetLoad& load : loads) {
        load.OnCompleted([all, loads, remaining](const AssetLoad&) {
            if (--*remaining != 0) {
                return;
            }
            // Waiting for the last load makes the reported failure independent of timing: if the
            // second load fails before the first does, the first one's error is still the one
            // passed on.
            for (const AssetLoad& l : loads) {
                if (l.Failed()) {
                    all.Fail(l.Error());
                    return;
                }
            }
            std::vector<Object*> merged;
            for (const AssetLoad& l : loads) {
                merged.insert(merged.end(), l.m_state->assets.begin(), l.m_state->assets.end());
            }
            all.Complete(std::move(merged));
        });
    }
    return all;
}

// ---- AssetStore

AssetStore& AssetStore::Install(Scene& scene, Container& container) {
    AssetStore& store = scene.AddService(std::make_unique<AssetStore>(scene, container));
    store.m_hook = scene.AddStageHook(FrameStage::Input, [&store] { store.ProcessPending(); });
    return store;
}

AssetStore::AssetStore(Scene& scene, Container& container) : m_scene(scene), m_container(container) {}

AssetStore::~AssetStore() = default;

bool AssetStore::Contains(const std::string& name) const {
    return FindPrefab(name) != nullptr;
}

const Prefab* AssetStore::FindPrefab(const std::string& name) const {
    for (const Entry& e : m_entries) {
        // Assets of other types are skipped, so names have to be unique among templates only.
        if (auto* prefab = dynamic_cast<const Prefab*>(e.asset.get());
            prefab != nullptr && prefab->Name() == name) {
            return prefab;
        }
    }
    return nullptr;
}

Prefab& AssetStore::Register(const std::string& name, std::vector<std::string> labels,
                             Container::TemplateBuilder builder) {
    if (Contains(name)) {
        throw std::logic_error("AssetStore: a template named '" + name + "' is already registered");
    }
    auto prefab = std::make_unique<Prefab>(name, std::move(builder));
    // The reference stays valid after the move, because only the owning pointer changes place,
    // also when m_entries grows later.
    Prefab& ref = *prefab;
    m_entries.push_back({std::move(prefab), std::move(labels)});
    return ref;
}

Object& AssetStore::Register(std::unique_ptr<Object> asset, std::vector<std::string> labels) {
    if (!asset) {
        throw std::invalid_argument("AssetStore: no asset");
    }
    Object& ref = *asset;
    m_entries.push_back({std::move(asset), std::move(labels)});
    return ref;
}

AssetLoad AssetStore::LoadAssetsAsync(const std::string& label, std::function<void(Object*)> perAsset) {
    Pending pending{label, std::move(perAsset), AssetLoad{}};
    // Taken before pending may be moved into the queue; both handles share one state, so the
    // caller sees the outcome that Run sets.
    AssetLoad load = pending.load;
    if (m_completion == Completion::Immediate) {
        Run(pending);
    } else {
        m_pending.push_back(std::move(pending));
    }
    return load;
}

void AssetStore::ProcessPending() {
    // The queue is emptied first, so a load requested by a callback during this pass lands in
    // m_pending and waits for the next call.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (Pending& p : pending) {
        Run(p);
    }
}

// A throwing builder or perAsset callback fails this load alone, and the other queued loads still
// run. A label that no entry carries completes with an empty list.
void AssetStore::Run(Pending& pending) {
    try {
        std::vector<Object*> assets;
        for (Entry& e : m_entries) {
            if (std::find(e.labels.begin(), e.labels.end(), pending.label) == e.labels.end()) {
                continue;
            }
            if (auto* prefab = dynamic_cast<Prefab*>(e.asset.get());
                prefab != nullptr && prefab->m_specimen == nullptr) {
                SceneObject& specimen = m_scene.CreateDormant(prefab->Name());
                try {
                    prefab->m_builder(specimen, m_container);
                } catch (...) {
                    // Removes the half-built specimen. m_specimen is still null at this point, so
                    // a later load of the label tries the builder again.
                    m_scene.Destroy(specimen);
                    throw;
                }
                prefab->m_specimen = &specimen;
            }
            assets.push_back(e.asset.get());
            if (pending.perAsset) {
                pending.perAsset(e.asset.get());
            }
        }
        pending.load.Complete(std::move(assets));
    } catch (...) {
        pending.load.Fail(std::current_exception());
    }
}

} // namespace Tolvane::Engine::Assets
