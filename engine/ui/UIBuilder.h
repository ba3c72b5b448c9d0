#pragma once

// Small helpers for template builders that assemble widget trees in code.

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvane::Engine::UI::Build {

// A child object with a rectangle (not live while its parent is being built).
inline SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& child = parent.GetScene().CreateObject(name, &parent);
    child.AddComponent<RectTransform>();
    return child;
}

// The object's rectangle, added when it has none.
inline RectTransform& RectOn(SceneObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        return *rect;
    }
    return object.AddComponent<RectTransform>();
}

// Anchors, pivot, position and size in one call.
inline RectTransform& Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 position, Vector2 size) {
    RectTransform& rect = RectOn(object);
    rect.Place(anchorMin, anchorMax, pivot, position, size);
    return rect;
}

// Fills the parent.
inline RectTransform& Fill(SceneObject& object) {
    RectTransform& rect = RectOn(object);
    rect.Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rect;
}

inline Image& AddImage(SceneObject& object, SpritePtr sprite, const Color& color = Color::White(),
                       Image::Type type = Image::Type::Sliced) {
    RectOn(object);
    Image& image = object.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetType(type);
    return image;
}

inline Text& AddText(SceneObject& object, const std::string& text, float size, TextAnchor alignment,
                     const Color& color = Color::White(), FontStyle style = FontStyle::Regular) {
    RectOn(object);
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetFontStyle(style);
    label.SetRaycastTarget(false);
    return label;
}

inline Button& AddButton(SceneObject& object, Graphic* target) {
    Button& button = object.AddComponent<Button>();
    button.SetTargetGraphic(target);
    return button;
}

} // namespace Tolvane::Engine::UI::Build
