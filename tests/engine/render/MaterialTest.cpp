/*
 * Checks how a material keeps its named values, keywords and render queue, and how a renderer
 * moves from a shared material to a copy of its own. Two helpers write whole sets of values
 * through the setters and the tests read them back through the getters, so no frame is stepped or
 * drawn. In the renderer tests the order of calls matters: the first material() call replaces what
 * sharedMaterial() returns, so checks on the shared state have to come before it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The two looks a character model switches between, written the way the game writes them.
void ApplySeeThrough(Material& m)
{
    m.SetFloat("_Surface", 1.f);
    m.SetColor("_BaseColor", Color(1.f, 1.f, 1.f, 0.3f));
    // One with OneMinusSrcAlpha is premultiplied blending: the source is added as it is and the
    // target keeps 1 - alpha. At alpha 0.3, 70 % of what lies behind remains.
    m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
    m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    m.SetInt("_ZWrite", 0);
    // Clearing the other two modes leaves one alpha keyword on, whatever the material had before.
    m.DisableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(Material::kQueueTransparent);
}

void ApplyOpaque(Material& m)
{
    m.SetFloat("_Surface", 0.f);
    m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
    m.SetInt("_DstBlend", static_cast<int>(BlendFactor::Zero));
    m.SetInt("_ZWrite", 1);
    m.DisableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    // This queue reads back as -1, and the resolved queue then falls back to the shader's own,
    // 2000 for Lit.
    m.SetRenderQueue(Material::kQueueFromShader);
}

}  // namespace

TEST(MaterialTest, LitDefaultsAreOpaqueWithDepthWrites)
{
    Material m;
    EXPECT_EQ(m.shaderName(), "Lit");
    EXPECT_EQ(m.GetFloat("_Surface"), 0.f);
    // Source times 1 plus target times 0: the new colour simply replaces the old one.
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1.f));
    EXPECT_TRUE(m.HasProperty("_BaseMap"));
    EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr);
    EXPECT_TRUE(m.enabledKeywords().empty());
    EXPECT_EQ(m.renderQueue(), -1);
    EXPECT_EQ(m.resolvedRenderQueue(), 2000);
    // Unknown names read as zero values, not as errors.
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    EXPECT_EQ(m.GetFloat("_Nothing"), 0.f);
    EXPECT_EQ(m.GetColor("_Nothing"), Color(0.f));
}

TEST(MaterialTest, SeeThroughAndBackSetExactlyTheNamedValues)
{
    Material m;
    m.SetColor("_BaseColor", Color(0.2f, 0.4f, 0.6f, 1.f));
    // Starts with a keyword that the see-through look must remove; on a fresh material its
    // DisableKeyword calls would go untested.
    m.EnableKeyword("_ALPHATEST_ON");
    ApplySeeThrough(m);
    EXPECT_EQ(m.GetFloat("_Surface"), 1.f);
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1.f, 1.f, 1.f, 0.3f));
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    // The plain number pins the value behind BlendFactor::OneMinusSrcAlpha, since materials can
    // also be given the raw integer.
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_EQ(m.enabledKeywords(), std::vector<std::string>{"_ALPHAPREMULTIPLY_ON"});
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(m.resolvedRenderQueue(), 3000);

    ApplyOpaque(m);
    EXPECT_EQ(m.GetFloat("_Surface"), 0.f);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_TRUE(m.enabledKeywords().empty());
    EXPECT_EQ(m.renderQueue(), -1);
    EXPECT_EQ(m.resolvedRenderQueue(), 2000);
    // The opaque look leaves the tint as the see-through look left it.
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1.f, 1.f, 1.f, 0.3f));
}

TEST(MaterialTest, KeywordsToggleIdempotently)
{
    Material m;
    m.EnableKeyword("_ALPHABLEND_ON");
    // A second enable must not add a second entry.
    m.EnableKeyword("_ALPHABLEND_ON");
    EXPECT_EQ(m.enabledKeywords().size(), 1u);
    m.DisableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
}

class RendererMaterialTest : public ::testing::Test {
protected:
    MeshRenderer& AddRenderer(const std::string& name)
    {
        GameObject& go = headless.Create(name);
        go.AddComponent<MeshFilter>(MeshFactory::Cube());
        return go.AddComponent<MeshRenderer>(shared);
    }

    tavrin::test::HeadlessWorld headless;
    // Made anew for each test, as gtest builds a fresh fixture every time, so edits to it don't
    // leak between tests.
    MaterialRef shared = Material::Create(Material::kLitShader, "Body");
};

TEST_F(RendererMaterialTest, FirstMaterialAccessGivesEachRendererItsOwnCopy)
{
    MeshRenderer& a = AddRenderer("A");
    MeshRenderer& b = AddRenderer("B");
    // Set after both renderers exist but before any material() call: the copy has to be taken at
    // first access, not when the component is added.
    shared->SetColor("_BaseColor", Color(0.f, 1.f, 0.f, 1.f));

    MaterialRef instanceA = a.material();
    EXPECT_NE(instanceA, shared);
    EXPECT_EQ(instanceA, a.material()) << "later accesses return the same instance";
    EXPECT_EQ(a.sharedMaterial(), instanceA) << "the renderer now draws with its instance";
    EXPECT_EQ(instanceA->GetColor("_BaseColor"), Color(0.f, 1.f, 0.f, 1.f))
        << "the copy starts as the shared one";
    EXPECT_EQ(instanceA->name(), "Body (Instance)");

    ApplySeeThrough(*instanceA);
    EXPECT_EQ(shared->GetFloat("_Surface"), 0.f);
    EXPECT_EQ(shared->renderQueue(), -1);
    // Must be read before the next line, where b.material() gives b its own copy.
    EXPECT_EQ(b.sharedMaterial(), shared);
    // The see-through look wrote 0 into A's copy only, so B's copy still starts with 1.
    EXPECT_EQ(b.material()->GetInt("_ZWrite"), 1);

    // Assigning a new shared material drops the instance; the next access copies the new one.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_NE(a.material(), instanceA);
}

TEST_F(RendererMaterialTest, RendererWithoutMaterialGetsADefaultInstance)
{
    GameObject& go = headless.Create("Bare");
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    // Asked first, because material() below creates the default instance.
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    ASSERT_NE(r.material(), nullptr);
    EXPECT_EQ(r.material()->shaderName(), "Lit");
}
