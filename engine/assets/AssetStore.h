#pragma once

// Asset store: object templates under labels, loaded asynchronously.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Assets {

// An object template kept in the asset store: a named builder. When its label
// is loaded the store builds one dormant specimen of it (never woken, never
// drawn), so loaders can look at its components (which panel class is this?);
// instantiating it builds a fresh copy through the container.
class Prefab : public Object {
public:
    Prefab(std::string name, Container::TemplateBuilder builder);

    const std::string& Name() const { return m_name; }
    const Container::TemplateBuilder& Builder() const { return m_builder; }
    // The loaded specimen (none before its label has been loaded).
    SceneObject* Specimen() const { return m_specimen; }
    template <class T> T* GetComponent() const {
        return m_specimen != nullptr ? m_specimen->GetComponent<T>() : nullptr;
    }

    // A new live copy under `parent`, injected by `container` before it wakes.
    SceneObject& Instantiate(Container& container, SceneObject* parent = nullptr) const;

private:
    friend class AssetStore;
    std::string m_name;
    Container::TemplateBuilder m_builder;
    SceneObject* m_specimen = nullptr;
};

// The outcome of an asynchronous load, shared by every copy of the handle.
// Callbacks given to OnCompleted run on the main thread, in the frame that
// completes the load (at once when it is already complete).
class AssetLoad {
public:
    AssetLoad();

    bool IsDone() const;
    bool Failed() const;
    std::exception_ptr Error() const;
    // The loaded assets; rethrows the failure of a failed load.
    const std::vector<Object*>& Assets() const;
    void OnCompleted(std::function<void(const AssetLoad&)> callback) const;

    // Completes when every load has; fails with the first failure (in list order).
    static AssetLoad WhenAll(const std::vector<AssetLoad>& loads);
    static AssetLoad FromResult(std::vector<Object*> assets);
    static AssetLoad FromError(std::exception_ptr error);

    // For the store.
    void Complete(std::vector<Object*> assets) const;
    void Fail(std::exception_ptr error) const;

private:
    struct State;
    void Finish() const;
    std::shared_ptr<State> m_state;
};

// The store of object templates and other assets, registered under labels
// and loaded by label. Loads are asynchronous: a load started now completes
// in the next frame's input step (or at once with Completion::Immediate),
// after the store has built each template's specimen on the main thread.
// Loaded assets stay for the whole run.
class AssetStore {
public:
    enum class Completion { NextFrame, Immediate };

    // Adds the store to the scene as a service, with the hook that completes loads.
    static AssetStore& Install(Scene& scene, Container& container);
    AssetStore(Scene& scene, Container& container);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Registers a template under its labels. Names are unique.
    Prefab& Register(const std::string& name, std::vector<std::string> labels,
                     Container::TemplateBuilder builder);
    // Registers any other asset (a config, a texture holder) under labels.
    Object& Register(std::unique_ptr<Object> asset, std::vector<std::string> labels);
    bool Contains(const std::string& name) const;
    const Prefab* FindPrefab(const std::string& name) const;

    // Loads every asset carrying the label; `perAsset` is told of each one as it loads.
    AssetLoad LoadAssetsAsync(const std::string& label, std::function<void(Object*)> perAsset = {});

    void SetCompletion(Completion completion) { m_completion = completion; }
    std::size_t PendingLoads() const { return m_pending.size(); }
    // Completes the pending loads now (the frame hook calls it).
    void ProcessPending();

private:
    struct Entry {
        std::unique_ptr<Object> asset;
        std::vector<std::string> labels;
    };
    struct Pending {
        std::string label;
        std::function<void(Object*)> perAsset;
        AssetLoad load;
    };
    void Run(Pending& pending);

    Scene& m_scene;
    Container& m_container;
    std::vector<Entry> m_entries;
    std::vector<Pending> m_pending;
    Completion m_completion = Completion::NextFrame;
    int m_hook = 0;
};

} // namespace Tolvane::Engine::Assets
