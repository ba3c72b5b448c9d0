#pragma once

// UI graphics: materials, vertices and the images that draw them.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::UI {

class UISystem;

// Shader and named properties of a graphic. Graphics share a material until
// one asks for its own copy (MaterialInstance), so tweening a property of one
// screen's mask does not touch another's.
class UIMaterial {
public:
    // Properties the circle-hole shader reads, relative to the graphic's
    // rectangle (a full-screen mask reads them in screen terms): the radius of
    // the hole in rectangle heights (2 uncovers any screen shape), the offset
    // of its centre from the rectangle's centre in fractions of the width (x)
    // and the height (y), and the width of its soft edge in pixels.
    static constexpr const char* kCircleRadius = "_Radius";
    static constexpr const char* kCircleOffset = "_Offset";
    static constexpr const char* kCircleSoftness = "_Softness";

    explicit UIMaterial(UIShader shader = UIShader::Default, std::string name = {});

    UIShader Shader() const { return m_shader; }
    const std::string& Name() const { return m_name; }

    void SetFloat(const std::string& name, float value) { m_properties[name] = Vector4(value, 0, 0, 0); }
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 value) { m_properties[name] = value; }
    Vector4 GetVector(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return m_properties.count(name) != 0; }

    std::shared_ptr<UIMaterial> Clone() const { return std::make_shared<UIMaterial>(*this); }

    // A material with the circle-hole shader: radius, offset (0, 0) and a soft edge of 1.5 pixels.
    static std::shared_ptr<UIMaterial> CircleHole(float radius);

private:
    UIShader m_shader;
    std::string m_name;
    std::map<std::string, Vector4> m_properties;
};

// A vertex in the local space of a graphic's rectangle (origin at the pivot).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// What a graphic draws, before it is placed on screen: triangles in local
// space, in runs that share a texture.
class MeshBuffer {
public:
    struct Part {
        const Render::Texture* texture = nullptr;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    // Lower-left and upper-right corners; uv (u0, v0, u1, v1).
    void AddQuad(const Render::Texture* texture, Vector2 min, Vector2 max, Vector4 uv, const Color& color);
    void AddQuad(const Render::Texture* texture, const UIVertex corners[4]);
    void AddTriangles(const Render::Texture* texture, const std::vector<UIVertex>& vertices,
                      const std::vector<std::uint32_t>& indices);

    std::vector<UIVertex>& Vertices() { return m_vertices; }
    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    std::vector<std::uint32_t>& Indices() { return m_indices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    std::vector<Part>& Parts() { return m_parts; }
    const std::vector<Part>& Parts() const { return m_parts; }
    bool Empty() const { return m_indices.empty(); }

    // Text asks for its glyphs to land on whole pixels: the local point that
    // must map onto a pixel corner when the graphic is not rotated or scaled.
    bool pixelSnap = false;
    Vector2 snapOrigin{0.0f};

private:
    Part& PartFor(const Render::Texture* texture);

    std::vector<UIVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Part> m_parts;
};

// Components on a graphic's object that change its mesh before drawing (shadows).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(MeshBuffer& mesh) = 0;
};

// Where a graphic is drawn: canvas units per pixel and the system's services.
struct PopulateContext {
    float pixelsPerUnit = 1.0f; // screen pixels per canvas unit
    UISystem* system = nullptr;
};

// Base of everything the UI draws: a colour, an optional material, and
// whether pointer hits stop on it (raycast target).
class Graphic : public Component {
public:
    Engine::Color GetColor() const { return m_color; }
    void SetColor(const Engine::Color& color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // Multiplier applied on top of the colour by selectables (pressed or
    // disabled look), so game code keeps full control of the colour itself.
    Engine::Color Tint() const { return m_tint; }
    void SetTint(const Engine::Color& tint) { m_tint = tint; }

    const std::shared_ptr<UIMaterial>& Material() const { return m_material; }
    void SetMaterial(std::shared_ptr<UIMaterial> material) { m_material = std::move(material); }
    // This graphic's own copy of its material (made on first call).
    UIMaterial& MaterialInstance();

    RectTransform& Rect() const;

    // Fills `mesh` in local space.
    virtual void Populate(MeshBuffer& mesh, const PopulateContext& context) = 0;
    // Natural size in canvas units, for layouts (negative: none).
    virtual float PreferredWidth(const PopulateContext&) { return -1.0f; }
    virtual float PreferredHeight(const PopulateContext&) { return -1.0f; }

protected:
    void Awake() override;

private:
    Engine::Color m_color = Engine::Color::White();
    Engine::Color m_tint = Engine::Color::White();
    bool m_raycastTarget = true;
    std::shared_ptr<UIMaterial> m_material;
    bool m_ownsMaterial = false;
    mutable ObjectRef<RectTransform> m_rect;
};

// A sprite, a plain colour when it has none.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }
    // Scales a sliced sprite's border (2 doubles the corner size).
    float PixelsPerUnitMultiplier() const { return m_ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float value) { m_ppuMultiplier = value > 0.0f ? value : 1.0f; }

    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from
    // the bottom, 1 from the top. Radial: starts at the top.
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool value) { m_fillClockwise = value; }

    void Populate(MeshBuffer& mesh, const PopulateContext& context) override;
    float PreferredWidth(const PopulateContext&) override;
    float PreferredHeight(const PopulateContext&) override;
    // Sets the size to the sprite's own size.
    void SetNativeSize();

private:
    void PopulateSimple(MeshBuffer& mesh, const UI::Rect& r);
    void PopulateSliced(MeshBuffer& mesh, const UI::Rect& r);
    void PopulateFilled(MeshBuffer& mesh, const UI::Rect& r);

    SpritePtr m_sprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    float m_ppuMultiplier = 1.0f;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
};

// A whole texture (a render texture, a screenshot) with a uv rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Render::Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Render::Texture> texture) { m_texture = std::move(texture); }
    // In texture coordinates: x, y of the lower-left corner, width, height.
    const UI::Rect& UvRect() const { return m_uvRect; }
    void SetUvRect(const UI::Rect& rect) { m_uvRect = rect; }

    void Populate(MeshBuffer& mesh, const PopulateContext& context) override;

private:
    std::shared_ptr<Render::Texture> m_texture;
    UI::Rect m_uvRect{0, 0, 1, 1};
};

// A drop shadow: a copy of the graphic's mesh drawn first, offset and tinted.
class Shadow : public Component, public IMeshModifier {
public:
    Vector2 EffectDistance() const { return m_distance; }
    void SetEffectDistance(Vector2 distance) { m_distance = distance; }
    Engine::Color EffectColor() const { return m_color; }
    void SetEffectColor(const Engine::Color& color) { m_color = color; }
    // Multiply the shadow's alpha by the graphic's own (so a fading image's shadow fades with it).
    bool UseGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { m_useGraphicAlpha = value; }

    void ModifyMesh(MeshBuffer& mesh) override;

private:
    Vector2 m_distance{1.0f, -1.0f};
    Engine::Color m_color{0, 0, 0, 0.5f};
    bool m_useGraphicAlpha = true;
};

} // namespace Tolvane::Engine::UI
