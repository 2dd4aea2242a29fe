/*
 * Checks a controller that sits on a character's body and drives its renderers: which ones it
 * lists, the private material instances it keeps for them, the see-through look, the scan layer
 * and the main texture. The fixture builds a three-level hierarchy from a prefab, and the tests
 * reach each renderer by its path from the body. Expectations compare the controller's two lists,
 * which run in parallel by index, with the renderers' own state. Some tests also look at the one
 * material the renderers started from, which has to stay unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "support/HeadlessWorld.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

namespace {

// A body with its own renderer, a head child and an eye grandchild, all sharing one red material, and
// the controller on the body, the way the character templates build it.
class ModelRendererTavrinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared = Material::Create(Material::kLitShader, "Body");
        shared->SetColor("_BaseColor", Color(1.f, 0.f, 0.f, 1.f));
        auto prefab = engine::MakePrefab("Body", [this](GameObject& root) {
            // Layers 5 here and 3 on the eye are neither 0 nor 10, so when a test later reads 0 or
            // 10 on them, the controller must have written it.
            root.SetLayer(5);
            AddRenderer(root);
            GameObject& head = headless.world().CreateGameObject("Head", &root.transform());
            AddRenderer(head);
            GameObject& eye = headless.world().CreateGameObject("Eye", &head.transform());
            eye.SetLayer(3);
            AddRenderer(eye);
            root.AddComponent<ModelRendererTavrin>();
        });
        body = &headless.world().Instantiate(*prefab);
        controller = body->GetComponent<ModelRendererTavrin>();
        ASSERT_NE(controller, nullptr);
    }

    void AddRenderer(GameObject& go)
    {
        go.AddComponent<engine::MeshFilter>(engine::MeshFactory::Cube());
        go.AddComponent<MeshRenderer>(shared);
    }

    MeshRenderer* Renderer(const char* path) const
    {
        // An empty path means the body itself. Anything else is looked up below the body and used
        // without a check, so the path has to name an existing child.
        GameObject* go = path[0] ? &body->transform().Find(path)->gameObject() : body;
        return go->GetComponent<MeshRenderer>();
    }

    // Turns the renderer list into instance ids so that order and duplicates can be compared in
    // one go; an empty entry shows up as 0.
    std::vector<int> ListedIds() const
    {
        std::vector<int> ids;
        for (const auto& r : controller->MainRenderers()) ids.push_back(r ? r->GetInstanceID() : 0);
        return ids;
    }

    // Declared first so that it is destroyed last: the material reference is released before the
    // world, and body and controller are plain pointers into that world.
    tavrin::test::HeadlessWorld headless;
    engine::MaterialRef shared;
    GameObject* body = nullptr;
    ModelRendererTavrin* controller = nullptr;
};

}  // namespace

TEST_F(ModelRendererTavrinTest, ListsItsOwnRendererTwiceThenTheSubtreeWithPrivateMaterials)
{
    MeshRenderer* own = Renderer("");
    MeshRenderer* head = Renderer("Head");
    MeshRenderer* eye = Renderer("Head/Eye");
    EXPECT_EQ(ListedIds(), (std::vector<int>{own->GetInstanceID(), own->GetInstanceID(),
                                             head->GetInstanceID(), eye->GetInstanceID()}));
    const auto& materials = controller->TempMaterials();
    ASSERT_EQ(materials.size(), 4u);
    EXPECT_EQ(materials[0], own->material());
    EXPECT_EQ(materials[1], own->material());
    EXPECT_EQ(materials[2], head->material());
    EXPECT_EQ(materials[3], eye->material());
    EXPECT_NE(materials[0], shared);
    EXPECT_NE(materials[2], materials[3]) << "each renderer has its own instance";
}

TEST_F(ModelRendererTavrinTest, FirstEnableTurnsScanOffAndLaterEnablesKeepTheLastSetting)
{
    for (const char* path : {"", "Head", "Head/Eye"})
        EXPECT_EQ(Renderer(path)->gameObject().layer(), 0) << path;
    controller->TurnOnOffScan(true);
    // Switching the body off and on enables the controller a second time. If that ran the
    // first-enable reset again, the layers would read 0 instead of 10.
    body->SetActive(false);
    body->SetActive(true);
    for (const char* path : {"", "Head", "Head/Eye"})
        EXPECT_EQ(Renderer(path)->gameObject().layer(), 10) << path;
}

TEST_F(ModelRendererTavrinTest, LooksSetExactlyTheTableValuesOnEveryInstance)
{
    struct Look {
        bool visible;
        float surface;
        Color color;
        int src, dst, zwrite;
        bool premultiply;
        int queue;
    };
    const Color red(1.f, 0.f, 0.f, 1.f);
    // See-through first, then normal: the tint stays white, it is not restored.
    const Look looks[] = {
        {false, 1.f, Color(1.f, 1.f, 1.f, 0.3f), 1, 10, 0, true, 3000},
        {true, 0.f, Color(1.f, 1.f, 1.f, 0.3f), 1, 0, 1, false, -1},
    };
    // Keywords a designer may have left on must be switched off by both looks.
    for (const auto& m : controller->TempMaterials()) {
        // Set once before the loop: the first look has to clear them and the second must not bring
        // them back.
        m->EnableKeyword("_ALPHATEST_ON");
        m->EnableKeyword("_ALPHABLEND_ON");
    }
    for (const Look& look : looks) {
        controller->SetVisible(look.visible);
        for (const auto& m : controller->TempMaterials()) {
            SCOPED_TRACE(std::string(look.visible ? "normal " : "see-through ") + m->name());
            EXPECT_EQ(m->GetFloat("_Surface"), look.surface);
            EXPECT_EQ(m->GetColor("_BaseColor"), look.color);
            EXPECT_EQ(m->GetInt("_SrcBlend"), look.src);
            EXPECT_EQ(m->GetInt("_DstBlend"), look.dst);
            EXPECT_EQ(m->GetInt("_ZWrite"), look.zwrite);
            EXPECT_FALSE(m->IsKeywordEnabled("_ALPHATEST_ON"));
            EXPECT_FALSE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
            EXPECT_EQ(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), look.premultiply);
            EXPECT_EQ(m->renderQueue(), look.queue);
        }
    }
    // A shared material is never touched.
    EXPECT_EQ(shared->GetColor("_BaseColor"), red);
    EXPECT_EQ(shared->renderQueue(), -1);
    // Passes when the property is missing altogether or still 0, so it does not depend on the
    // material having it.
    EXPECT_FALSE(shared->HasProperty("_Surface") && shared->GetFloat("_Surface") != 0.f);
    EXPECT_TRUE(shared->enabledKeywords().empty());
}

TEST_F(ModelRendererTavrinTest, ScanMovesEveryListedRendererToLayerTenAndBack)
{
    // Lives outside the body's hierarchy, so it gets onto the lists through the explicit
    // AddRenderer call on the controller.
    GameObject& extra = headless.Create("Extra");
    extra.SetLayer(7);
    AddRenderer(extra);
    controller->AddRenderer(extra.GetComponent<MeshRenderer>());
    EXPECT_EQ(controller->TempMaterials().back(), extra.GetComponent<MeshRenderer>()->material());

    const char* paths[] = {"", "Head", "Head/Eye"};
    controller->TurnOnOffScan(true);
    for (const char* path : paths) EXPECT_EQ(Renderer(path)->gameObject().layer(), 10) << path;
    EXPECT_EQ(extra.layer(), 10);
    controller->TurnOnOffScan(false);
    for (const char* path : paths) EXPECT_EQ(Renderer(path)->gameObject().layer(), 0) << path;
    EXPECT_EQ(extra.layer(), 0) << "back to the default layer, not to the layer it had";
}

TEST_F(ModelRendererTavrinTest, RemoveRendererDropsTheFirstMatchFromBothLists)
{
    MeshRenderer* own = Renderer("");
    MeshRenderer* head = Renderer("Head");
    MeshRenderer* eye = Renderer("Head/Eye");
    // The list goes from own, own, head, eye to own, head, eye: one call takes out one entry, and
    // the body is still driven through the other.
    controller->RemoveRenderer(own);
    EXPECT_EQ(ListedIds(),
              (std::vector<int>{own->GetInstanceID(), head->GetInstanceID(), eye->GetInstanceID()}));
    controller->RemoveRenderer(head);
    ASSERT_EQ(controller->TempMaterials().size(), 2u);
    // With the head gone, index 1 must now be the eye; a material list that lost a different entry
    // would no longer match the renderer list.
    EXPECT_EQ(controller->TempMaterials()[0], own->material());
    EXPECT_EQ(controller->TempMaterials()[1], eye->material());
    // The head is no longer driven.
    controller->SetVisible(false);
    // The see-through look sets the queue to 3000, so -1 here shows that the call skipped the
    // head's instance.
    EXPECT_EQ(head->material()->renderQueue(), -1);
    EXPECT_EQ(eye->material()->renderQueue(), 3000);
    // Confirms the valid removals logged nothing, so the two errors counted at the end come from
    // the two calls below.
    EXPECT_TRUE(headless.log().errors().empty());

    // Not listed: both lists stay as they are and the caller's mistake is logged.
    controller->RemoveRenderer(head);
    controller->RemoveRenderer(nullptr);
    EXPECT_EQ(controller->MainRenderers().size(), 2u);
    EXPECT_EQ(controller->TempMaterials().size(), 2u);
    EXPECT_EQ(headless.log().errors().size(), 2u);
}

TEST_F(ModelRendererTavrinTest, MainTextureGoesToEveryInstanceOnly)
{
    auto skin = std::make_shared<engine::Texture>(4, 4, "Skin");
    controller->SetRendererMainTexture(skin);
    for (const char* path : {"", "Head", "Head/Eye"})
        EXPECT_EQ(Renderer(path)->material()->mainTexture(), skin);
    EXPECT_EQ(shared->mainTexture(), nullptr);
}
