#pragma once

// UI system: a scene's canvases, layout, pointer routing and draw list.

#include "engine/core/ObjectRef.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/font/Font.h"
#include "engine/ui/font/GlyphAtlas.h"

#include <memory>
#include <vector>

namespace Tolvane::Engine {
class Scene;
}

namespace Tolvane::Engine::UI {

// The UI of a scene, as a scene service: its canvases, the screen they fill,
// the safe area, the fonts and the glyph cache; each frame it lays the
// canvases out, builds the draw list and routes the pointer to the widgets.
//
//     UISystem& ui = UISystem::Install(scene, {1080, 1920});
//     SceneObject& canvasObject = scene.CreateObject("MainCanvas");
//     canvasObject.AddComponent<Canvas>();
//     ...
//     // every frame, with the platform's pointer state:
//     bool overUi = ui.ProcessPointer(touch.State());   // true: no world tap
//     ...
//     // after the 3D pass (the Render stage hook has built the list):
//     uiRenderer.Render(ui.DrawList(), screenSize);
class UISystem {
public:
    // Adds the service to the scene and a Render-stage hook that lays out
    // and builds the draw list every frame. Canvases created before are found.
    static UISystem& Install(Scene& scene, Vector2 screenSize, std::shared_ptr<FontLibrary> fonts = nullptr);
    // Also routes the scene's TouchInput to the widgets at the Input stage
    // (after the hooks added before this call, so install it after the
    // platform that feeds the touch state).
    void InstallInputHook();

    UISystem(Scene& scene, Vector2 screenSize, std::shared_ptr<FontLibrary> fonts = nullptr);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    Scene& GetScene() const { return m_scene; }

    Vector2 ScreenSize() const { return m_screenSize; }
    void SetScreenSize(Vector2 pixels);
    // The part of the screen clear of notches and rounded corners (pixels);
    // the whole screen unless the platform says otherwise.
    const Rect& SafeArea() const { return m_safeArea; }
    void SetSafeArea(const Rect& pixels) { m_safeArea = pixels; }

    // The fonts are loaded on first use (the default DejaVu faces unless given).
    FontLibrary& Fonts();
    GlyphAtlas& Atlas() { return m_atlas; }

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Root canvases, in drawing order.
    std::vector<Canvas*> Canvases() const;
    // The root canvas above an element (none outside any canvas).
    static Canvas* RootCanvasOf(const SceneObject& object);

    // Sizes every canvas for the screen, runs the layout groups and fitters,
    // and writes every rectangle into its transform.
    void UpdateLayout();
    // Lays out, then builds the draw list of every canvas.
    const UIDrawList& BuildDrawList();
    const UIDrawList& DrawList() const { return m_drawList; }

    // The topmost graphic that takes pointer hits at a screen point (none: the
    // point is not over the UI). Reads the layout of the last UpdateLayout
    // (ProcessPointer and BuildDrawList make one).
    Graphic* Raycast(Vector2 screenPoint);
    bool IsPointerOverUI(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    // Routes one frame of the primary pointer to the widgets: press, drag,
    // release and click. Returns true when the UI has the pointer this frame
    // (pressed or released over it, or held after a press that began on it),
    // in which case the world must not treat it as a tap.
    bool ProcessPointer(const PointerState& pointer);
    bool PointerConsumed() const { return m_consumed; }
    // Pixels the pointer must travel before a press becomes a drag.
    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }
    // The object currently pressed (none when no press is going on).
    SceneObject* PressedObject() const { return m_press.Get(); }

private:
    struct Frame;
    void DrawTree(RectTransform& rect, const Matrix4& world, const Frame& frame, bool root);
    void DrawGraphic(Graphic& graphic, const Matrix4& world, const Frame& frame);
    Graphic* RaycastTree(RectTransform& rect, const Matrix4& world, Vector2 point, const Frame& frame,
                         Graphic* best, bool root);
    void ResetPointer();

    Scene& m_scene;
    Vector2 m_screenSize;
    Rect m_safeArea;
    std::shared_ptr<FontLibrary> m_fonts;
    GlyphAtlas m_atlas;
    std::vector<ObjectRef<Canvas>> m_canvases;
    UIDrawList m_drawList;
    MeshBuffer m_scratch;
    int m_renderHook = 0;
    int m_inputHook = 0;

    // Pointer state between frames.
    PointerEventData m_pointer;
    ObjectRef<SceneObject> m_press;
    ObjectRef<SceneObject> m_drag;
    bool m_pressActive = false;
    bool m_pressOnUi = false;
    bool m_consumed = false;
    float m_dragThreshold = 10.0f;
};

} // namespace Tolvane::Engine::UI
