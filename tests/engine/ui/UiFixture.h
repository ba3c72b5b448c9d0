/*
 * Builds a scene with a laid-out canvas for UI tests, with shortcuts for adding elements and
 * feeding pointer input. Elements go under the canvas unless a parent is given. Press, Hold and
 * Release pass straight to the UI system, so a gesture has to be sent in order: press, optional
 * holds, release.
 */
#pragma once

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {

// A scene with the UI system and one canvas at the portrait reference size.
class UiFixture : public ::testing::Test {
protected:
    // Layout runs last because it has to see the canvas created just before it.
    explicit UiFixture(Vector2 screen = {1080, 1920}) : m_screen(screen) {
        system = &UISystem::Install(scene, screen);
        canvasObject = &scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        system->UpdateLayout();
    }

    SceneObject& Element(const std::string& name, SceneObject* parent = nullptr) {
        return Build::Child(parent != nullptr ? *parent : *canvasObject, name);
    }
    // An element placed with anchors, pivot, position and size.
    RectTransform& Placed(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                          Vector2 position, Vector2 size, SceneObject* parent = nullptr) {
        return Build::Place(Element(name, parent), anchorMin, anchorMax, pivot, position, size);
    }
    // A plain raycast target with a button.
    Button& ButtonAt(const std::string& name, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& o = Element(name, parent);
        // Both anchors sit at the parent's origin corner, so center is an offset from there: {300,
        // 300} with size {200, 100} spans x 200 to 400 and y 250 to 350.
        Build::Place(o, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        Image& image = Build::AddImage(o, nullptr);
        return Build::AddButton(o, &image);
    }

    void Press(Vector2 p) { system->ProcessPointer({p, true, true, false}); }
    void Hold(Vector2 p) { system->ProcessPointer({p, true, false, false}); }
    // Returns whether the UI took the release, which tells a UI tap from one meant for the world.
    bool Release(Vector2 p) { return system->ProcessPointer({p, false, false, true}); }
    bool Tap(Vector2 p) {
        Press(p);
        return Release(p);
    }
    void Frame(float seconds = 1.0f / 60.0f) { scene.RunFrame(seconds); }

    Scene scene;
    Vector2 m_screen;
    UISystem* system = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace Tolvane::Engine::UI::Testing
