/*
 * Supplies the GLSL ES 3.00 text for the renderer's passes and assembles the variants of the main
 * shader. MainVertexSource and MainFragmentSource put a generated header before a fixed body, so
 * the feature bits choose which #ifdef sections are compiled. The other shaders are complete
 * constants: the depth pair fills the shadow map that the main fragment shader reads, and the
 * remaining fragment shaders fit the full-screen triangle, whose three vertices come from
 * gl_VertexID alone. Alpha links the passes, as it can carry the glow mask that the bright shader
 * multiplies with the colour.
 */
#include "engine/render/gles/GlesShaders.h"

#include <string>

namespace Tolvane::Engine::Render::Gles {

namespace {

// Turns the feature bits into the opening lines of a shader. Features 5, shadows (1) plus fog (4),
// give the version line, SHADOWS and FOG; 0 gives the version line alone, and bits outside the
// three flags add nothing.
std::string Header(unsigned features) {
    // GLSL ES 3.00 needs #version on the very first line, so it goes in before the defines, and
    // the bodies carry none of their own.
    std::string h = "#version 300 es\n";
    if ((features & kFeatureShadows) != 0) {
        h += "#define SHADOWS\n";
    }
    if ((features & kFeaturePointLights) != 0) {
        h += "#define POINT_LIGHTS\n";
    }
    if ((features & kFeatureFog) != 0) {
        h += "#define FOG\n";
    }
    return h;
}

// Locations 0 to 8 must stay equal to AttributeLocation. The cofactor matrix keeps normals
// perpendicular under uneven scale: a scale of (2, 1, 1) gives diag(1, 2, 2), so (1, 1, 0) becomes
// (1, 2, 0). It also carries the determinant's sign, which the mirrored factor takes out again;
// without that the normals of a mirrored object would point inward. The length is left as it is,
// because the fragment shader normalizes.
const char* const kMainVertexBody = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec4 u_mainTexST;

out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
#if defined(FOG) || defined(POINT_LIGHTS)
out vec3 v_worldPos;
#endif
#ifdef SHADOWS
out vec4 v_shadowPos;
#endif

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // The cofactor matrix is the inverse transpose up to a scale factor and
    // needs no division, so an object scaled to zero gives no NaNs.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float mirrored = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    v_normal = mirrored * (cofactor * a_normal);
    v_color = a_color * a_tint;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
#if defined(FOG) || defined(POINT_LIGHTS)
    v_worldPos = world.xyz;
#endif
#ifdef SHADOWS
    v_shadowPos = u_lightViewProj * world;
#endif
    gl_Position = u_viewProj * world;
}
)";

// Lighting multiplies the base colour, emission is added after it, and fog covers both. Shadows
// scale the main light by 1 - strength * (1 - visibility): strength 0.5 and visibility 0.25 leave
// 0.625, and points outside the map count as lit. A point light fades with the square of 1 - dist
// / range, so half the range leaves a quarter. Linear fog from 10 to 50 at distance 20 gives f =
// 30 / 40 and keeps 75 percent of the shaded colour. The light loop and both arrays stop at four;
// change them together.
const char* const kMainFragmentBody = R"(precision highp float;
precision highp sampler2DShadow;

in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
#if defined(FOG) || defined(POINT_LIGHTS)
in vec3 v_worldPos;
#endif
#ifdef SHADOWS
in vec4 v_shadowPos;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_shadowParams;   // strength, texel size, depth bias, unused
#endif

uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_cutoff;        // below zero: no alpha test
uniform int u_lighting;        // 0 unlit, 1 lit
uniform int u_receiveShadows;
uniform int u_alphaMode;       // 0 write 1, 1 write the glow mask, 2 write the colour's alpha
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;       // toward the light
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
#ifdef POINT_LIGHTS
uniform int u_pointCount;
uniform vec4 u_pointPosRange[4];
uniform vec3 u_pointColor[4];
#endif
#ifdef FOG
uniform int u_fogMode;         // 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;      // start, end, density
#endif

layout(location = 0) out vec4 o_color;

#ifdef SHADOWS
float ShadowVisibility() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) {
        return 1.0;
    }
    // Beyond the far plane is behind every caster: compare at 1.
    float z = min(p.z - u_shadowParams.z, 1.0);
    float t = u_shadowParams.y;
    float v = texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, z));
    v += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, z));
    v += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, z));
    v += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, z));
    return v * 0.25;
}
#endif

void main() {
    vec4 base = texture(u_mainTex, v_uv) * v_color * u_color;
    if (base.a < u_cutoff) {
        discard;
    }
    vec3 rgb = base.rgb;
    if (u_lighting == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        vec3 ambient = n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y)
                                  : mix(u_ambientEquator, u_ambientGround, -n.y);
        float ndl = max(dot(n, u_lightDir), 0.0);
        vec3 light = ambient;
#ifdef SHADOWS
        float visibility = 1.0;
        if (u_receiveShadows == 1 && ndl > 0.0) {
            visibility = ShadowVisibility();
        }
        light += u_lightColor * ndl * (1.0 - u_shadowParams.x * (1.0 - visibility));
#else
        light += u_lightColor * ndl;
#endif
#ifdef POINT_LIGHTS
        for (int i = 0; i < 4; ++i) {
            if (i >= u_pointCount) {
                break;
            }
            vec3 d = u_pointPosRange[i].xyz - v_worldPos;
            float dist = length(d);
            float range = u_pointPosRange[i].w;
            float fall = clamp(1.0 - dist / range, 0.0, 1.0);
            light += u_pointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
#endif
        rgb *= light;
    }
    rgb += u_emission;
#ifdef FOG
    {
        float dist = length(v_worldPos - u_cameraPos);
        float f;
        if (u_fogMode == 1) {
            f = (u_fogParams.y - dist) / max(u_fogParams.y - u_fogParams.x, 1e-4);
        } else if (u_fogMode == 2) {
            f = exp(-u_fogParams.z * dist);
        } else {
            float e = u_fogParams.z * dist;
            f = exp(-e * e);
        }
        rgb = mix(u_fogColor, rgb, clamp(f, 0.0, 1.0));
    }
#endif
    float alpha = 1.0;
    if (u_alphaMode == 1) {
        alpha = clamp(max(u_emission.r, max(u_emission.g, u_emission.b)), 0.0, 1.0);
    } else if (u_alphaMode == 2) {
        alpha = base.a;
    }
    o_color = vec4(rgb, alpha);
}
)";

} // namespace

// The main shader is built in variants: the features a camera does not use
// are left out, which keeps each variant small (software GL compiles shaders
// at first use, and the size of the shader is most of the start-up time).
std::string MainVertexSource(unsigned features) {
    // The vertex and fragment sources of one program need the same feature bits: v_worldPos and
    // v_shadowPos are declared under these defines, and a fragment input that the vertex stage
    // lacks fails to link.
    return Header(features) + kMainVertexBody;
}
// The bits also decide which uniforms exist: u_fogMode, for one, is declared only in variants with
// fog, so its location is -1 in the others.
std::string MainFragmentSource(unsigned features) {
    return Header(features) + kMainFragmentBody;
}

// Applies the same u_lightViewProj and model columns as v_shadowPos in the main vertex shader. The
// two must agree, or ShadowVisibility would compare depths that belong to different points.
// Normals, colours and uvs are left out because only depth counts here.
const char* const kDepthVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_lightViewProj;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_lightViewProj * (model * vec4(a_position, 1.0));
}
)";

// An empty main is enough, since the depth comes from gl_Position and needs no colour output.
// OpenGL ES 3.0 still requires a fragment stage to link a program.
const char* const kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// One triangle that covers the viewport; v_uv runs 0..1 across it.
const char* const kFullscreenVertexShader = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unprojects the pixel at clip z = 1, the far plane, and takes the direction from the camera to
// that point; the division by w must come before the subtraction. With exponent 2, a direction
// with y = 0.5 mixes in 0.25 of u_top, so a larger exponent widens the horizon band. GLSL leaves
// pow undefined for a negative base, hence -y below the horizon, and for a zero base unless the
// exponent is positive, so u_exponent must be above zero.
const char* const kSkyFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_exponent;
uniform float u_alpha;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 p = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - u_cameraPos);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(y, u_exponent))
                      : mix(u_horizon, u_bottom, pow(-y, u_exponent));
    o_color = vec4(c, u_alpha);
}
)";

// Keeps what glows: colour times the glow mask in alpha, plus whatever is
// brighter than the threshold, averaged while downsampling.
const char* const kBrightFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec4 u_uvRect;
uniform vec2 u_texel;
uniform float u_threshold;
layout(location = 0) out vec4 o_color;
vec3 Bright(vec2 uv) {
    vec4 c = texture(u_source, uv);
    return c.rgb * c.a + max(c.rgb - vec3(u_threshold), vec3(0.0));
}
// One texel of the eighth-size glow buffer covers 8 x 8 scene pixels: sixteen
// bilinear taps, each the mean of 2 x 2 pixels, average all of them, so small
// bright spots neither flicker nor vanish as they move.
void main() {
    vec2 uv = u_uvRect.xy + v_uv * u_uvRect.zw;
    vec3 s = vec3(0.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            s += Bright(uv + u_texel * vec2(float(2 * x - 3), float(2 * y - 3)));
        }
    }
    o_color = vec4(s * 0.0625, 1.0);
}
)";

// Gaussian along one axis: the centre tap and up to four bilinear taps on
// each side, each standing for two neighbouring texels (offsets and weights
// from the renderer, which fits them to the blur's width).
const char* const kBlurFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
uniform float u_center;
uniform vec4 u_offsets;
uniform vec4 u_weights;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb * u_center;
    for (int i = 0; i < 4; ++i) {
        c += (texture(u_source, v_uv + u_step * u_offsets[i]).rgb +
              texture(u_source, v_uv - u_step * u_offsets[i]).rgb) * u_weights[i];
    }
    o_color = vec4(c, 1.0);
}
)";

// The scene as it was drawn, pixel for pixel, onto a screen that takes no
// copy from it (a multisampled one).
const char* const kSceneCopyFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

// The glow alone, blended onto the scene already on the screen (one, one).
const char* const kGlowAddFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_bloom;
uniform float u_intensity;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(texture(u_bloom, v_uv).rgb * u_intensity, 0.0);
}
)";

} // namespace Tolvane::Engine::Render::Gles
