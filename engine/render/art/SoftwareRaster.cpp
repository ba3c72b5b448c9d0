/*
 * Renders in three stages: set up a supersampled target, draw each eligible item into it, then
 * average the samples into the final image. For an item, Draw projects the vertices, DrawTriangle
 * finds the covered samples that pass the depth test, and Shade lights and blends them. Items
 * share one Target, so their order matters: opaque and cutout surfaces write depth first, and
 * blended ones then test against it without writing. Colour stays premultiplied by alpha until the
 * final averaging divides it out.
 */
#include "engine/render/art/SoftwareRaster.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvane::Engine::Render::Art {

namespace {

// What the shader's uniforms would hold for this frame.
struct FrameLight {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 sun{0.0f};
    glm::vec3 sky{0.0f};
    glm::vec3 equator{0.0f};
    glm::vec3 ground{0.0f};
};

FrameLight MakeFrameLight(const RenderSettings& s) {
    FrameLight light;
    // Negated so that the vector points from the surface to the sun, which makes the dot product
    // in Shade positive on lit faces.
    light.toLight = -glm::normalize(s.sun.direction);
    // A disabled sun becomes black light, so the shading code needs no separate case for it.
    light.sun = s.sun.enabled ? s.sun.color * s.sun.intensity : glm::vec3(0.0f);
    light.sky = s.ambient.sky * s.ambient.intensity;
    light.equator = s.ambient.equator * s.ambient.intensity;
    light.ground = s.ambient.ground * s.ambient.intensity;
    return light;
}

// Supersampled target: premultiplied colour and NDC depth per sample.
struct Target {
    // Width and height count samples, not pixels: a 64 pixel side at supersample 4 is 256 here.
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> color;
    std::vector<float> depth;

    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

glm::vec4 SampleTexture(const Texture* texture, glm::vec2 uv) {
    // White is neutral in the product taken by Shade, so an untextured item shows just its vertex
    // and material colours.
    if (texture == nullptr || !texture->HasPixels()) {
        return glm::vec4(1.0f);
    }
    const int w = texture->Width();
    const int h = texture->Height();
    // Floor matters for negative uv: -0.1 on a 16 texel width gives -1.6, then -2, which repeats
    // to texel 14. Truncation would give -1 and pick texel 15.
    int x = static_cast<int>(std::floor(uv.x * static_cast<float>(w)));
    int y = static_cast<int>(std::floor(uv.y * static_cast<float>(h)));
    if (texture->Wrap() == WrapMode::Repeat) {
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
    } else {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
    }
    // Texture rows run bottom to top, as v does.
    const Rgba8 p = texture->GetPixel(x, y);
    return glm::vec4(p.r, p.g, p.b, p.a) / 255.0f;
}

// A projected vertex. The defaults for normal, colour and uv stand in when the mesh has no such
// data for it.
struct Vertex {
    glm::vec2 screen{0.0f}; // sample coordinates, y down
    float depth = 0.0f;     // NDC z
    float invW = 1.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

// Draws one item and is then thrown away. It keeps references to the target, light and item, so
// these must outlive it. The item's mesh and material must not be null; RasterizeDrawList checks
// this before constructing one.
class ItemRaster {
public:
    ItemRaster(Target& target, const FrameLight& light, const DrawItem& item, const glm::mat4& viewProjection)
        : m_target(target), m_light(light), m_item(item), m_material(*item.material),
          m_texture(item.material->GetTexture(ShaderProperty::MainTex).get()) {
        m_mvp = viewProjection * item.world;
        const glm::mat3 m(item.world);
        // The cofactor matrix, as the shader uses: the inverse transpose up to scale.
        m_normalMatrix = glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
        // The cofactor matrix is the inverse transpose times the determinant. A mirroring
        // transform has a negative determinant, which would turn the normals inward, so the sign
        // is undone here.
        if (glm::dot(m[0], glm::cross(m[1], m[2])) < 0.0f) {
            m_normalMatrix = -m_normalMatrix;
        }
        m_color = m_material.GetColor(ShaderProperty::Color) * item.tint;
        const glm::vec4 emission = m_material.GetColor(ShaderProperty::EmissionColor);
        m_emission = glm::vec3(emission);
        m_st = m_material.GetVector(ShaderProperty::MainTexST);
        // Outside cutout mode the threshold is -1, so an alpha of 0 or more passes the test in
        // Shade.
        m_cutoff =
            m_material.Blend() == BlendMode::Cutout ? m_material.GetFloat(ShaderProperty::Cutoff) : -1.0f;
        m_lit = m_material.Shader() == ShaderKind::Lit;
    }

    void Draw() {
        const Mesh& mesh = *m_item.mesh;
        const auto& positions = mesh.Positions();
        const auto& indices = mesh.Indices();
        std::vector<Vertex> vertices(positions.size());
        // Unusable vertices are flagged rather than removed, so the mesh's indices still point at
        // the right entries.
        std::vector<bool> usable(positions.size(), true);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const glm::vec4 clip = m_mvp * glm::vec4(positions[i], 1.0f);
            // Nothing here clips against the near plane: a vertex at or behind
            // the eye drops its triangles.
            if (clip.w <= 1e-6f) {
                usable[i] = false;
                continue;
            }
            Vertex& v = vertices[i];
            v.invW = 1.0f / clip.w;
            const glm::vec3 ndc = glm::vec3(clip) * v.invW;
            // Maps NDC -1..1 onto the target and flips y: on a 256 x 256 target, NDC (0, 1)
            // becomes (128, 0), the middle of the top edge.
            v.screen = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(m_target.width),
                        (0.5f - ndc.y * 0.5f) * static_cast<float>(m_target.height)};
            v.depth = ndc.z;
            if (i < mesh.Normals().size()) {
                v.normal = m_normalMatrix * mesh.Normals()[i];
            }
            if (i < mesh.Colors().size()) {
                v.color = mesh.Colors()[i];
            }
            if (i < mesh.Uvs().size()) {
                // The first two components scale and the last two shift: uv (0.5, 0.5) with (2, 2,
                // 0.25, 0) becomes (1.25, 1).
                v.uv = mesh.Uvs()[i] * glm::vec2(m_st.x, m_st.y) + glm::vec2(m_st.z, m_st.w);
            }
        }
        // Leftover indices that don't make a full triple are ignored.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t a = indices[t];
            const std::uint32_t b = indices[t + 1];
            const std::uint32_t c = indices[t + 2];
            // The range tests must come before the usable lookups, which would otherwise read
            // outside the vector.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size() || !usable[a] ||
                !usable[b] || !usable[c]) {
                continue;
            }
            DrawTriangle(vertices[a], vertices[b], vertices[c]);
        }
    }

private:
    void DrawTriangle(const Vertex& a, const Vertex& first, const Vertex& second) {
        // Signed area in sample coordinates (y down): positive when the
        // vertices run clockwise on screen, which is the mesh's front face.
        float area = (first.screen.x - a.screen.x) * (second.screen.y - a.screen.y) -
                     (first.screen.y - a.screen.y) * (second.screen.x - a.screen.x);
        // A triangle seen edge-on covers nothing, and its area would blow up the division for
        // invArea.
        if (std::abs(area) < 1e-12f) {
            return;
        }
        const bool front = area > 0.0f;
        const CullMode cull = m_material.Cull();
        if ((cull == CullMode::Back && !front) || (cull == CullMode::Front && front)) {
            return;
        }
        // From here on every triangle runs the same way round.
        const Vertex& b = front ? first : second;
        const Vertex& c = front ? second : first;
        area = std::abs(area);
        // The bounding box is cut to the target, which keeps Index in range. A triangle wholly off
        // screen leaves little or nothing to loop over.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({a.screen.x, b.screen.x, c.screen.x}))));
        const int x1 = std::min(m_target.width - 1,
                                static_cast<int>(std::ceil(std::max({a.screen.x, b.screen.x, c.screen.x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({a.screen.y, b.screen.y, c.screen.y}))));
        const int y1 = std::min(m_target.height - 1,
                                static_cast<int>(std::ceil(std::max({a.screen.y, b.screen.y, c.screen.y}))));
        const float invArea = 1.0f / area;
        // Gives twice the signed area of p, q, s. For a sample inside, the three edge values add
        // up to the triangle's area, so after scaling by invArea the weights add up to 1.
        auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 s) {
            return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
        };
        // A sample exactly on an edge belongs to one side only: neighbours run
        // their shared edge in opposite directions, and only one direction
        // owns it. Without this a sample on a quad's diagonal is drawn twice.
        auto owns = [](glm::vec2 p, glm::vec2 q) { return q.y > p.y || (q.y == p.y && q.x > p.x); };
        const bool ownsBc = owns(b.screen, c.screen);
        const bool ownsCa = owns(c.screen, a.screen);
        const bool ownsAb = owns(a.screen, b.screen);
        auto inside = [](float weight, bool owned) { return weight > 0.0f || (weight == 0.0f && owned); };
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Samples are taken at their centres, hence the half.
                const glm::vec2 s(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Barycentric weights, all non-negative inside.
                const float wa = edge(b.screen, c.screen, s) * invArea;
                const float wb = edge(c.screen, a.screen, s) * invArea;
                const float wc = edge(a.screen, b.screen, s) * invArea;
                if (!inside(wa, ownsBc) || !inside(wb, ownsCa) || !inside(wc, ownsAb)) {
                    continue;
                }
                // NDC depth is already linear across the screen, so it takes the plain weights,
                // unlike the attributes below.
                const float depth = wa * a.depth + wb * b.depth + wc * c.depth;
                // Stands in for near and far clipping, one sample at a time.
                if (depth < -1.0f || depth > 1.0f) {
                    continue;
                }
                const std::size_t index = m_target.Index(x, y);
                // On equal depth the earlier surface stays, so coplanar items show the one drawn
                // first.
                if (depth >= m_target.depth[index]) {
                    continue;
                }
                // Perspective-correct attributes (exact for orthographic views too).
                const float pa = wa * a.invW;
                const float pb = wb * b.invW;
                const float pc = wc * c.invW;
                // Halfway along an edge with invW 1 at a and 0.5 at b, pa = 0.5 and pb = 0.25, so
                // b contributes 1/3 instead of 1/2: the farther end counts for less.
                const float norm = 1.0f / (pa + pb + pc);
                const glm::vec2 uv = (a.uv * pa + b.uv * pb + c.uv * pc) * norm;
                const glm::vec4 vertexColor = (a.color * pa + b.color * pb + c.color * pc) * norm;
                glm::vec3 normal = (a.normal * pa + b.normal * pb + c.normal * pc) * norm;
                Shade(index, depth, uv, vertexColor, normal, front);
            }
        }
    }

    void Shade(std::size_t index, float depth, glm::vec2 uv, const glm::vec4& vertexColor, glm::vec3 normal,
               bool front) {
        const glm::vec4 base = SampleTexture(m_texture, uv) * vertexColor * m_color;
        // Leaving before any write keeps the depth buffer untouched, so things behind a cutout's
        // holes still show.
        if (base.a < m_cutoff) {
            return;
        }
        glm::vec3 rgb(base);
        if (m_lit) {
            // Interpolation and scaled transforms change the length of a normal, so it is restored
            // here. A zero normal falls back to straight up instead of dividing by zero.
            const float length = glm::length(normal);
            glm::vec3 n = length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
            // A back face that survived culling is lit as if its normal pointed towards the
            // viewer.
            if (!front) {
                n = -n;
            }
            // Ambient follows the normal's height: 1 gives pure sky, 0 pure equator, -1 pure
            // ground, and 0.5 an even mix of equator and sky.
            const glm::vec3 ambient = n.y >= 0.0f ? glm::mix(m_light.equator, m_light.sky, n.y)
                                                  : glm::mix(m_light.equator, m_light.ground, -n.y);
            const float ndl = std::max(glm::dot(n, m_light.toLight), 0.0f);
            rgb *= ambient + m_light.sun * ndl;
        }
        // Emission is added after lighting, so it glows at full strength in shadowed areas too.
        rgb = glm::clamp(rgb + m_emission, 0.0f, 1.0f);
        glm::vec4& dst = m_target.color[index];
        switch (m_material.Blend()) {
        case BlendMode::Opaque:
        case BlendMode::Cutout:
            // The alpha written is 1 whatever the texture holds, so solid surfaces fully cover the
            // background.
            dst = glm::vec4(rgb, 1.0f);
            m_target.depth[index] = depth;
            break;
        case BlendMode::Transparent: {
            const float alpha = std::clamp(base.a, 0.0f, 1.0f);
            // Premultiplied "over" blending: alpha 0.5 on an opaque sample gives 0.5 + 1 * 0.5 =
            // 1, and on an empty one 0.5. Depth is not written, so a later transparent item still
            // blends even when it lies behind this one.
            dst = glm::vec4(rgb * alpha, alpha) + dst * (1.0f - alpha);
            break;
        }
        case BlendMode::Additive: {
            const float alpha = std::clamp(base.a, 0.0f, 1.0f);
            // Adds light but no coverage: the sample's alpha stays as it was.
            dst = glm::min(dst + glm::vec4(rgb * alpha, 0.0f), glm::vec4(1.0f));
            break;
        }
        }
    }

    Target& m_target;
    const FrameLight& m_light;
    const DrawItem& m_item;
    const Material& m_material;
    const Texture* m_texture;
    glm::mat4 m_mvp{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    glm::vec4 m_color{1.0f};
    glm::vec3 m_emission{0.0f};
    glm::vec4 m_st{1.0f, 1.0f, 0.0f, 0.0f};
    float m_cutoff = -1.0f;
    bool m_lit = true;
};

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Image RasterizeDrawList(const DrawList& list, const Camera& camera, const RenderSettings& settings,
                        const RasterOptions& options) {
    // These limits also keep the sample grid within int: 16384 * 8 = 131072 a side. The total is
    // counted in size_t.
    if (options.size.x < 1 || options.size.y < 1 || options.size.x > 16384 || options.size.y > 16384) {
        throw std::invalid_argument("raster size must be 1 to 16384 pixels a side");
    }
    if (options.supersample < 1 || options.supersample > 8) {
        throw std::invalid_argument("supersample must be 1 to 8");
    }
    const int ss = options.supersample;
    Target target;
    target.width = options.size.x * ss;
    target.height = options.size.y * ss;
    const std::size_t samples =
        static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height);
    const glm::vec4 clear = camera.clearColor;
    // The clear colour is premultiplied to match what the blending code expects to find.
    target.color.assign(samples, glm::vec4(glm::vec3(clear) * clear.a, clear.a));
    // Infinity lets the first surface at any valid depth win.
    target.depth.assign(samples, std::numeric_limits<float>::infinity());

    const FrameLight light = MakeFrameLight(settings);
    const glm::mat4 viewProjection = camera.projection * camera.view;
    // The null tests come first because the later conditions dereference the material.
    auto drawable = [&](const DrawItem& item) {
        return item.mesh != nullptr && item.material != nullptr &&
               item.material->Shader() != ShaderKind::Skybox && LayerVisible(camera.cullingMask, item.layer);
    };
    for (const bool transparentPass : {false, true}) {
        for (const DrawItem& item : list.Items()) {
            if (drawable(item) && item.material->IsTransparent() == transparentPass) {
                ItemRaster(target, light, item, viewProjection).Draw();
            }
        }
    }

    // Box-filter the samples down; colour is averaged with its alpha so a
    // transparent background leaves no dark fringe on the edges.
    Image image;
    image.width = options.size.x;
    image.height = options.size.y;
    image.channels = 4;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const float perPixel = static_cast<float>(ss * ss);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    sum += target.color[target.Index(x * ss + sx, y * ss + sy)];
                }
            }
            // With 4 of 16 samples opaque red on a clear background, the sum is (4, 0, 0, 4):
            // alpha is 4 / 16 = 0.25, while the colour is 4 / 4, still full red. When no sample
            // has any alpha, black avoids a division by zero.
            const float alpha = sum.a / perPixel;
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* p =
                image.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(x)) *
                                          4;
            p[0] = ToByte(rgb.r);
            p[1] = ToByte(rgb.g);
            p[2] = ToByte(rgb.b);
            p[3] = ToByte(alpha);
        }
    }
    return image;
}

} // namespace Tolvane::Engine::Render::Art
