#pragma once

// A material: which shader draws it, how it blends, and named properties
// the shader reads ("_Color", "_MainTex", "_EmissionColor"...). Properties
// the shader does not know are kept too, so game code can store and read
// its own values on a material.

#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Tolvane::Engine::Render {

enum class ShaderKind {
    Lit,    // texture × vertex colour × "_Color", lit by the sun, ambient and point lights, plus emission
    Unlit,  // the same colour without lighting
    Skybox, // vertical gradient "_Color" (top), "_Color2" (horizon), "_Color3" (bottom), "_Exponent"
};

enum class BlendMode {
    Opaque,
    Cutout,      // opaque, but fragments with alpha below "_Cutoff" are dropped
    Transparent, // alpha blended, drawn back to front after the opaque items
    Additive,    // added onto what is behind, drawn with the transparent items
};

enum class CullMode { Back, Front, Off };

// Property names the built-in shaders read.
namespace ShaderProperty {
inline constexpr std::string_view Color = "_Color";          // colour, default white
inline constexpr std::string_view Color2 = "_Color2";        // colour (sky horizon)
inline constexpr std::string_view Color3 = "_Color3";        // colour (sky bottom)
inline constexpr std::string_view MainTex = "_MainTex";      // texture, default white
inline constexpr std::string_view MainTexST = "_MainTex_ST"; // vector (scale x, scale y, offset x, offset y)
inline constexpr std::string_view EmissionColor = "_EmissionColor"; // colour, default black
inline constexpr std::string_view Cutoff = "_Cutoff";               // float, default 0.5
inline constexpr std::string_view Exponent = "_Exponent";           // float (sky gradient), default 1
} // namespace ShaderProperty

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    // A copy is an independent instance (its own id) sharing the textures.
    Material(const Material& other);
    Material& operator=(const Material& other);

    ShaderKind Shader() const { return m_shader; }
    void SetShader(ShaderKind shader);
    BlendMode Blend() const { return m_blend; }
    // Also moves the render queue to the blend mode's default.
    void SetBlend(BlendMode blend);
    CullMode Cull() const { return m_cull; }
    void SetCull(CullMode cull);
    // Lower queues draw first. Defaults: 2000 opaque, 2450 cutout, 3000 transparent and additive.
    int RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue);
    bool IsTransparent() const { return m_blend == BlendMode::Transparent || m_blend == BlendMode::Additive; }

    void SetColor(std::string_view name, const glm::vec4& value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    // Main-texture shorthands: "_MainTex" and the offset/scale in "_MainTex_ST".
    void SetMainTexture(std::shared_ptr<const Texture> texture) {
        SetTexture(ShaderProperty::MainTex, std::move(texture));
    }
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);

    // Reads fall back to the shader's default for the names it knows, and to
    // zero (or no texture) for other names.
    glm::vec4 GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;

    bool HasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }
    bool HasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }
    bool HasVector(std::string_view name) const { return m_vectors.find(name) != m_vectors.end(); }
    bool HasTexture(std::string_view name) const { return m_textures.find(name) != m_textures.end(); }
    // Any kind of property under that name.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::uint64_t Id() const { return m_id; }
    // Grows on every change.
    std::uint64_t Version() const { return m_version; }

private:
    static std::string StName(std::string_view name) { return std::string(name) + "_ST"; }

    ShaderKind m_shader;
    BlendMode m_blend = BlendMode::Opaque;
    CullMode m_cull = CullMode::Back;
    int m_renderQueue = 2000;
    std::string m_name;
    std::map<std::string, glm::vec4, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, glm::vec4, std::less<>> m_vectors;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> m_textures;
    std::set<std::string, std::less<>> m_keywords;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

} // namespace Tolvane::Engine::Render
