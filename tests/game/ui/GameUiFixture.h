#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "game/ui/UIController.h"
#include "game/ui/assets/AssetDatabase.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Scripts::UI::Testing {

// A scene with what the panel manager runs on: the log, the tween engine
// (updated at its frame stage), the UI system with a portrait canvas, the
// asset store (loads complete at once) and the controllers of the frame. No
// audio controller: animators play no sounds when there is none.
class GameUiFixture : public ::testing::Test, public Scripts::Testing::GameScene {
protected:
    GameUiFixture()
        : tweens(scene.AddService(std::make_unique<Engine::Tweening::TweenEngine>())),
          ui(Engine::UI::UISystem::Install(scene, {1080, 1920})),
          store(Engine::Assets::AssetStore::Install(scene, container)) {
        logger.SetSink([](Engine::LogLevel, const std::string&, const Engine::SceneObject*) {});
        scene.AddStageHook(Engine::FrameStage::Tweens, [this] {
            tweens.Update(scene.Time().UnscaledDeltaTime(), scene.Time().DeltaTime());
        });
        store.SetCompletion(Engine::Assets::AssetStore::Completion::Immediate);
        canvasObject = &scene.CreateObject("MainCanvas");
        canvas = &canvasObject->AddComponent<Engine::UI::Canvas>();
        controller = &AddController<Controllers::UIController>("UIController");
        controller->m_mainCanvas = canvas;
        InstallBindings();
    }

    // Injects the scene (controllers initialise) and loads the templates registered so far.
    void Boot() {
        Inject();
        Assets::AssetDatabase database(store);
        Engine::Assets::AssetLoad load = database.LoadAssets();
        ASSERT_TRUE(load.IsDone());
        ASSERT_FALSE(load.Failed());
        controller->LoadAssets(database);
    }

    void Step(int frames = 1, float seconds = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(seconds);
        }
    }
    void StepSeconds(float seconds, float frame = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += frame) {
            scene.RunFrame(frame);
        }
    }

    std::vector<std::string> Warnings() const { return LogLines(Engine::LogLevel::Warning); }

    Engine::Tweening::TweenEngine& tweens;
    Engine::UI::UISystem& ui;
    Engine::Assets::AssetStore& store;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    Controllers::UIController* controller = nullptr;
};

} // namespace Tolvane::Scripts::UI::Testing
