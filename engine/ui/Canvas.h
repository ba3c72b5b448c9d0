#pragma once

// UI canvases, canvas groups and rect masks.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Tolvane::Engine::UI {

class UISystem;

// A screen-space overlay canvas: the root of a UI tree. It lays its tree out
// in canvas units at its reference resolution and scales it to the window:
// the scale factor blends matching the width and matching the height
// (logarithmically, by matchWidthOrHeight: 0 width, 1 height), so a portrait
// layout authored at 1080 × 1920 fills a phone and stays whole on a desktop
// window of another shape. World positions under it are window pixels.
//
// Root canvases draw in ascending sorting order. A canvas nested inside
// another tree only switches the drawing of its subtree on and off with its
// enabled flag.
class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = match; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    float ReferencePixelsPerUnit() const { return 100.0f; }

    // Pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactorFor(Vector2 screen) const;
    // The current one (from the last layout; 1 before it).
    float ScaleFactor() const { return m_scaleFactor; }
    // The canvas's size in canvas units.
    Vector2 Size() const;

    bool IsRootCanvas() const;
    // Sizes and places the root for a screen of `screen` pixels.
    void UpdateScaler(Vector2 screen);

    RectTransform& Rect() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    float m_match = 0.5f;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    UISystem* m_system = nullptr;
};

// Fades, and switches interaction for, a whole subtree.
class CanvasGroup : public Component {
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

// Clips the drawing of its descendants (and their pointer hits) to its
// rectangle, as scroll view viewports need.
class RectMask : public Component {};

// Keeps its rectangle inside the screen's safe area (away from notches and
// rounded corners): its anchors follow the safe rectangle, in fractions of
// the screen. The last applied safe rectangle (pixels) stays readable.
class SafeAreaFitter : public Component {
public:
    const UI::Rect& LastSafeArea() const { return m_lastSafeArea; }
    // Applies the system's current safe area now (the layout pass does it every frame).
    void Apply(const UI::Rect& safeArea, Vector2 screen);

private:
    UI::Rect m_lastSafeArea;
    bool m_applied = false;
};

// True when every UI element between `object` and its canvas lets interaction through.
bool GroupsAllowInteraction(const SceneObject& object);

} // namespace Tolvane::Engine::UI
