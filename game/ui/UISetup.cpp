#include "game/ui/UISetup.h"

#include "game/ui/UIController.h"

namespace Tolvane::Scripts::UI {

Canvases SetUpCanvases(Engine::Scene& scene, Controllers::UIController& controller) {
    Canvases canvases;
    auto make = [&scene](const char* name, int order) {
        Engine::SceneObject& object = scene.CreateObject(name);
        auto& canvas = object.AddComponent<Engine::UI::Canvas>();
        canvas.SetReferenceResolution({1080, 1920});
        // Width and height count alike, so tall phones and desktop windows both keep the layout whole.
        canvas.SetMatchWidthOrHeight(0.5f);
        canvas.SetSortingOrder(order);
        return &canvas;
    };
    canvases.main = make("MainCanvas", 0);
    canvases.fade = make("FadeCanvas", 100);
    controller.m_mainCanvas = canvases.main;
    controller.m_fadeCanvas = canvases.fade;
    return canvases;
}

} // namespace Tolvane::Scripts::UI
