/*
 * Sets and reads back material state: properties by enum or by name, blend modes, keywords, and
 * what a copy shares. A read falls back to a default when nothing was stored, and values are kept
 * by name and kind together. Changes are observed through Version, which grows, and separate
 * instances through Id, which differs between a material and its copy.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

TEST(MaterialTest, KnownPropertiesReadTheShaderDefaultsUntilSet) {
    const Material m;
    EXPECT_EQ(m.GetColor(ShaderProperty::Color), glm::vec4(1.0f));
    EXPECT_EQ(m.GetColor(ShaderProperty::EmissionColor), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m.GetVector(ShaderProperty::MainTexST), glm::vec4(1, 1, 0, 0));
    EXPECT_FLOAT_EQ(m.GetFloat(ShaderProperty::Cutoff), 0.5f);
    EXPECT_EQ(m.GetTexture(ShaderProperty::MainTex), nullptr);
    // A readable default does not count as a present property: GetColor gives white above while
    // HasProperty still says no.
    EXPECT_FALSE(m.HasProperty(ShaderProperty::Color));
    // Names nothing knows read as zero.
    EXPECT_EQ(m.GetColor("_Unknown"), glm::vec4(0.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 0.0f);
}

TEST(MaterialTest, NamedPropertiesOfEachKindAreStoredApart) {
    Material m;
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetColor("_EmissionColor", {1, 0.5f, 0, 1});
    m.SetFloat("_Radius", 3.5f);
    m.SetVector("_Offset", {1, 2, 3, 4});
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 3.5f);
    EXPECT_EQ(m.GetVector("_Offset"), glm::vec4(1, 2, 3, 4));
    // Compares shared pointers, so the very same Texture object must come back, not one with equal
    // pixels.
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_TRUE(m.HasColor("_EmissionColor"));
    EXPECT_FALSE(m.HasFloat("_EmissionColor"));
    EXPECT_TRUE(m.HasProperty("_Offset"));
    // The same name as another kind is another property.
    m.SetFloat("_Offset", 9.0f);
    EXPECT_EQ(m.GetVector("_Offset"), glm::vec4(1, 2, 3, 4));
}

TEST(MaterialTest, TextureOffsetAndScaleShareTheStVector) {
    Material m;
    // Scale lives in x and y of the vector, offset in z and w. Both setters write the one
    // "_MainTex_ST" value, so each has to keep the other's half: the offset set here must survive
    // the scale set next.
    m.SetTextureOffset("_MainTex", {0.25f, -0.5f});
    m.SetTextureScale("_MainTex", {2.0f, 3.0f});
    EXPECT_EQ(m.GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.25f, -0.5f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.25f, -0.5f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(2.0f, 3.0f));
}

TEST(MaterialTest, ACopyIsAnIndependentInstanceSharingTextures) {
    Material original(ShaderKind::Unlit, "chest");
    auto tex = std::make_shared<Texture>(1, 1);
    original.SetTexture("_MainTex", tex);
    original.SetColor("_Color", {1, 0, 0, 1});
    Material copy = original;
    // Changing the copy after the copy was made is what shows that the colours are separate; the
    // red of the original must stay.
    copy.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_NE(copy.Id(), original.Id());
    EXPECT_EQ(original.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy.GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(copy.GetTexture("_MainTex"), tex);
    EXPECT_EQ(copy.Shader(), ShaderKind::Unlit);
}

TEST(MaterialTest, BlendModeSetsTheDefaultQueueAndEveryChangeBumpsTheVersion) {
    Material m;
    struct Case {
        BlendMode blend;
        int queue;
        bool transparent;
    };
    // The queue follows the blend mode: 2450 puts cutout after opaque at 2000, yet it does not
    // count as transparent, while both blending modes share 3000.
    for (const Case c : {Case{BlendMode::Opaque, 2000, false}, Case{BlendMode::Cutout, 2450, false},
                         Case{BlendMode::Transparent, 3000, true}, Case{BlendMode::Additive, 3000, true}}) {
        const auto before = m.Version();
        m.SetBlend(c.blend);
        EXPECT_EQ(m.RenderQueue(), c.queue);
        EXPECT_EQ(m.IsTransparent(), c.transparent);
        // Compared with greater-than, so a setter may raise the version by more than one; callers
        // can rely on growth but not on the step.
        EXPECT_GT(m.Version(), before);
    }
    const auto before = m.Version();
    m.SetColor("_Color", glm::vec4(0.5f));
    EXPECT_GT(m.Version(), before);
}

TEST(MaterialTest, KeywordsToggle) {
    Material m;
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that was never enabled has to be accepted and leave the others as they
    // are.
    m.DisableKeyword("_NEVER_SET");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

} // namespace
} // namespace Tolvane::Engine::Render
