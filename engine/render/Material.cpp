/*
 * Keeps a material's render state, named properties and keywords, and counts changes to them.
 * Constructors take a fresh id, while the mutators here raise m_version, so someone who remembers
 * both can tell that a material has changed. Reads look for a stored value first and otherwise
 * return a default chosen by name, without storing it. A texture's scale and offset share one
 * vector under the texture's name plus "_ST".
 */
#include "engine/render/Material.h"

#include "engine/render/ResourceIds.h"

namespace Tolvane::Engine::Render {

namespace {
// Transparent and additive share a queue so that PlanBatches can sort them together by depth. The
// return after the switch covers values outside the enumerators.
int DefaultQueue(BlendMode blend) {
    switch (blend) {
    case BlendMode::Opaque:
        return 2000;
    case BlendMode::Cutout:
        return 2450;
    case BlendMode::Transparent:
    case BlendMode::Additive:
        return 3000;
    }
    return 2000;
}
} // namespace

Material::Material(ShaderKind shader, std::string name)
    : m_shader(shader), m_name(std::move(name)), m_id(NextResourceId()) {}

// The version is not copied: the new id marks a separate material whose count starts again at 1.
// Declaring the copy operations also suppresses the implicit moves, so std::move on a material
// copies it and takes a new id too.
Material::Material(const Material& other)
    : m_shader(other.m_shader), m_blend(other.m_blend), m_cull(other.m_cull),
      m_renderQueue(other.m_renderQueue), m_name(other.m_name), m_colors(other.m_colors),
      m_floats(other.m_floats), m_vectors(other.m_vectors), m_textures(other.m_textures),
      m_keywords(other.m_keywords), m_id(NextResourceId()) {}

// The target keeps its own id and raises its own version. Taking over the other's version could
// make the count fall or stay equal, and the change would go unnoticed.
Material& Material::operator=(const Material& other) {
    if (this != &other) {
        m_shader = other.m_shader;
        m_blend = other.m_blend;
        m_cull = other.m_cull;
        m_renderQueue = other.m_renderQueue;
        m_name = other.m_name;
        m_colors = other.m_colors;
        m_floats = other.m_floats;
        m_vectors = other.m_vectors;
        m_textures = other.m_textures;
        m_keywords = other.m_keywords;
        ++m_version;
    }
    return *this;
}

void Material::SetShader(ShaderKind shader) {
    m_shader = shader;
    ++m_version;
}

// Overwrites a queue set earlier, so a custom SetRenderQueue has to come after this call.
void Material::SetBlend(BlendMode blend) {
    m_blend = blend;
    m_renderQueue = DefaultQueue(blend);
    ++m_version;
}

void Material::SetCull(CullMode cull) {
    m_cull = cull;
    ++m_version;
}

void Material::SetRenderQueue(int queue) {
    m_renderQueue = queue;
    ++m_version;
}

// The version rises even when the value is the same as before; the other property setters behave
// alike.
void Material::SetColor(std::string_view name, const glm::vec4& value) {
    m_colors.insert_or_assign(std::string(name), value);
    ++m_version;
}

void Material::SetFloat(std::string_view name, float value) {
    m_floats.insert_or_assign(std::string(name), value);
    ++m_version;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    m_vectors.insert_or_assign(std::string(name), value);
    ++m_version;
}

// A null texture is stored as an entry, so HasTexture then returns true while GetTexture returns
// null.
void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    m_textures.insert_or_assign(std::string(name), std::move(texture));
    ++m_version;
}

// Reads the combined vector and writes it back so the scale survives. With scale (2, 2) stored,
// offset (0.5, 0) gives (2, 2, 0.5, 0); with nothing stored, the scale comes from the default of
// 1.
void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    const glm::vec4 st = GetVector(StName(name));
    SetVector(StName(name), {st.x, st.y, offset.x, offset.y});
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    const glm::vec4 st = GetVector(StName(name));
    SetVector(StName(name), {scale.x, scale.y, st.z, st.w});
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (const auto it = m_colors.find(name); it != m_colors.end()) {
        return it->second;
    }
    if (name == ShaderProperty::Color) {
        return glm::vec4(1.0f);
    }
    if (name == ShaderProperty::EmissionColor) {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    return glm::vec4(0.0f);
}

float Material::GetFloat(std::string_view name) const {
    if (const auto it = m_floats.find(name); it != m_floats.end()) {
        return it->second;
    }
    if (name == ShaderProperty::Cutoff) {
        return 0.5f;
    }
    if (name == ShaderProperty::Exponent) {
        return 1.0f;
    }
    return 0.0f;
}

// The length test keeps substr in range for short names and leaves a bare "_ST", which has no
// texture name before it, with the zero default.
glm::vec4 Material::GetVector(std::string_view name) const {
    if (const auto it = m_vectors.find(name); it != m_vectors.end()) {
        return it->second;
    }
    // Every texture's scale/offset vector starts as scale 1, offset 0.
    if (name.size() > 3 && name.substr(name.size() - 3) == "_ST") {
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
    return glm::vec4(0.0f);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    if (const auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    return nullptr;
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const glm::vec4 st = GetVector(StName(name));
    return {st.z, st.w};
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const glm::vec4 st = GetVector(StName(name));
    return {st.x, st.y};
}

// Looks at stored entries, not defaults: a new material has no "_Color" here although GetColor
// returns white for it.
bool Material::HasProperty(std::string_view name) const {
    return HasColor(name) || HasFloat(name) || HasVector(name) || HasTexture(name);
}

void Material::EnableKeyword(std::string_view keyword) {
    m_keywords.insert(std::string(keyword));
    ++m_version;
}

// Disabling a keyword that is not set leaves the version alone, whereas EnableKeyword raises it
// even for one already present.
void Material::DisableKeyword(std::string_view keyword) {
    if (const auto it = m_keywords.find(keyword); it != m_keywords.end()) {
        m_keywords.erase(it);
        ++m_version;
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return m_keywords.find(keyword) != m_keywords.end();
}

} // namespace Tolvane::Engine::Render
