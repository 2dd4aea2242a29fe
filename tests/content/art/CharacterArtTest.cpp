#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/ArtTextures.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/TextureRef.h"
#include "support/HeadlessWorld.h"
#include "support/MeshDistance.h"

using engine::Color;
using engine::GameObject;

namespace {

// The meshes that have coarser stand-ins, for their shadows and for afar.
constexpr const char* kRoundMeshes[] = {"Human/Body",  "Ghost/Classic", "Ghost/Pumpkin", "Ghost/Reaper",
                                        "Hats/Beanie", "Hats/Cap",      "Hats/Crown",    "Hats/Halo",
                                        "Hats/Tophat", "Hats/Viking",   "Hats/Wizard"};

class CharacterArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content::ArtLibrary::RegisterArt();
        content::CharacterTemplates::RegisterTemplates();
    }

    GameObject& Spawn(const std::string& templ, engine::Vector3 position, float yaw)
    {
        auto prefab =
            engine::Resources::Load<engine::Prefab>(std::string(DataRecordReader::kPrefabFolder) + templ);
        EXPECT_NE(prefab, nullptr) << templ;
        return headless.world().Instantiate(*prefab, position, engine::Euler({0.f, yaw, 0.f}));
    }

    tavrin::test::HeadlessWorld headless;
};

// Lit white ghost body: bright in every channel.
bool IsGhost(Color c)
{
    return std::min({c.r, c.g, c.b}) > 0.8f;
}

// The default skin's orange shirt and yellow trousers: warm, with little blue.
bool IsHuman(Color c)
{
    return c.r > 0.6f && c.r - c.b > 0.35f;
}

struct Counts {
    int ghost = 0;
    int human = 0;
};

Counts CountColumns(const engine::Image& image, int x0, int x1)
{
    Counts counts;
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = image.GetPixel(x, y);
            counts.ghost += IsGhost(c);
            counts.human += IsHuman(c);
        }
    }
    return counts;
}

}  // namespace

TEST_F(CharacterArtTest, EveryCatalogueNameResolvesToGeneratedArt)
{
    std::ifstream in(std::filesystem::path(TAVRIN_CONTENT_DIR) / "art" / "placeholders.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json manifest = nlohmann::json::parse(in);
    for (const auto& name : manifest.at("sprites")) {
        const std::string n = name.get<std::string>();
        auto ref = engine::Resources::Load<SpriteRef>(std::string(SpriteRef::kFolder) + n);
        ASSERT_NE(ref, nullptr) << n;
        EXPECT_FALSE(ref->placeholder) << n;
        auto sprite =
            engine::Resources::Load<engine::Sprite>(std::string(content::ArtLibrary::kSpriteFolder) + n);
        ASSERT_NE(sprite, nullptr) << n;
        // Something is drawn: the picture is not fully transparent.
        int opaque = 0;
        const auto& px = sprite->texture()->pixels32();
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 200;
        EXPECT_GT(opaque, 500) << n;
    }
    for (const auto& name : manifest.at("textures")) {
        const std::string n = name.get<std::string>();
        auto ref = engine::Resources::Load<TextureRef>(std::string(TextureRef::kFolder) + n);
        ASSERT_NE(ref, nullptr) << n;
        EXPECT_FALSE(ref->placeholder) << n;
        EXPECT_NE(
            engine::Resources::Load<engine::Texture>(std::string(content::ArtLibrary::kTextureFolder) + n),
            nullptr)
            << n;
    }
    for (const auto& name : manifest.at("templates")) {
        const std::string n = name.get<std::string>();
        // Pick-ups belong to the box and pick-up code; they stay stand-ins here.
        if (n.ends_with("/Item")) continue;
        auto prefab =
            engine::Resources::Load<engine::Prefab>(std::string(DataRecordReader::kPrefabFolder) + n);
        ASSERT_NE(prefab, nullptr) << n;
        GameObject& go = headless.world().Instantiate(*prefab);
        EXPECT_NE(go.GetComponentInChildren<engine::MeshRenderer>(), nullptr) << n << " draws something";
        if (n.starts_with("Characters/")) {
            auto* model = go.GetComponent<CharacterModelTavrin>();
            ASSERT_NE(model, nullptr) << n;
            EXPECT_TRUE(model->FpsCFT() && model->FaceCFT() && model->MainRenderer() && model->weaponPos)
                << n;
            EXPECT_EQ(model->MainRenderer()->MainRenderers().size(), 2u) << n << ": the body, listed twice";
        }
    }
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(CharacterArtTest, GhostAndHumanStandOutOnTheFloor)
{
    constexpr int kWidth = 270, kHeight = 360;
    GameObject& cam = headless.Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.f, 1.6f, -4.2f});
    cam.transform().LookAt(engine::Vector3(0.f, 0.9f, 0.f));
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(Color(0.45f, 0.72f, 0.95f, 1.f));

    GameObject& floor = headless.Create("Floor");
    floor.AddComponent<engine::MeshFilter>(content::ArtLibrary::Mesh("Props/Floor"));
    floor.AddComponent<engine::MeshRenderer>(content::ArtLibrary::Material("Floor"));

    // The camera looks along +Z, so -X is the left of the picture: the ghost there, the human on the
    // right wearing a crown, both turned to face the camera.
    Spawn("Characters/GhostClassic/FullBody", {-0.8f, 0.f, 0.f}, 180.f);
    GameObject& human = Spawn("Characters/Human/FullBody", {0.8f, 0.f, 0.f}, 180.f);
    auto prefab =
        engine::Resources::Load<engine::Prefab>(std::string(DataRecordReader::kPrefabFolder) + "Hats/Crown");
    auto hat = std::make_shared<HatDataTavrin>();
    hat->ID = "Crown";
    hat->Model = prefab;
    human.GetComponent<CharacterFullBodyModelTavrin>()->SetHat(hat.get());

    const engine::Image image = engine::Screenshot::Capture(headless.world(), kWidth, kHeight);
    if (image.empty()) GTEST_SKIP() << "no offscreen OpenGL (EGL surfaceless) on this machine";
    tavrin::test::TempDir dir;
    EXPECT_TRUE(image.SavePNG((dir.path() / "models.png").string()));
    if (const char* keep = std::getenv("TAVRIN_KEEP_MODELS_PNG")) image.SavePNG(keep);

    const Counts left = CountColumns(image, 0, kWidth / 2);
    const Counts right = CountColumns(image, kWidth / 2, kWidth);
    // Each silhouette covers a few percent of its half, and its colours do not show on the other side.
    const int half = kWidth / 2 * kHeight;
    EXPECT_GT(left.ghost, half / 40) << "ghost body on the left";
    EXPECT_GT(right.human, half / 40) << "human outfit on the right";
    EXPECT_LT(right.ghost, left.ghost / 10);
    EXPECT_LT(left.human, right.human / 10);
    // The background still shows above the characters: they are figures, not a filled screen.
    const Color corner = image.GetPixel(2, kHeight - 3);
    EXPECT_NEAR(corner.b, 0.95f, 0.05f);
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(CharacterArtTest, CharactersAndHatsCastTheirShadowsFromStandInsOfHalfTheTrianglesAndTheSameOutline)
{
    for (const char* name : kRoundMeshes) {
        SCOPED_TRACE(name);
        const auto mesh = content::ArtLibrary::Mesh(name);
        const auto stand = content::ArtLibrary::ShadowMesh(name);
        ASSERT_TRUE(mesh && stand);
        EXPECT_LE(stand->triangleCount() * 10, mesh->triangleCount() * 6);
        // Within a shadow texel (a few centimetres in a fitted map) all round.
        constexpr float kTexel = 0.03f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(stand->boundsMin()[axis], mesh->boundsMin()[axis], kTexel) << axis;
            EXPECT_NEAR(stand->boundsMax()[axis], mesh->boundsMax()[axis], kTexel) << axis;
        }
        // The same parts on the same bones, so that a pose moves both alike.
        EXPECT_EQ(std::set<uint8_t>(stand->bones().begin(), stand->bones().end()),
                  std::set<uint8_t>(mesh->bones().begin(), mesh->bones().end()));
    }
    for (const char* templ : {"Characters/Human/FullBody", "Characters/GhostReaper/FullBody", "Hats/Halo"}) {
        SCOPED_TRACE(templ);
        GameObject& go = Spawn(templ, engine::Vector3(0.f), 0.f);
        const auto* filter = go.GetComponentInChildren<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_NE(filter->shadowMesh(), nullptr);
    }
    EXPECT_TRUE(headless.log().errors().empty());
}

// Where characters and hats are small on the screen they are drawn from coarser meshes, each used
// only where its outline moves by under a pixel from the full mesh's.
TEST_F(CharacterArtTest, CharactersAndHatsFarOffAreDrawnFromCoarserMeshesWithTheSameOutlineToThePixel)
{
    for (const char* name : kRoundMeshes) {
        SCOPED_TRACE(name);
        const auto mesh = content::ArtLibrary::Mesh(name);
        const auto lods = content::ArtLibrary::Lods(name);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(lods.size(), 2u);
        size_t triangles = mesh->triangleCount();
        float pixelsPerMetre = std::numeric_limits<float>::max();
        for (const engine::MeshLod& lod : lods) {
            ASSERT_TRUE(lod.mesh);
            EXPECT_LT(lod.mesh->triangleCount(), triangles);
            EXPECT_LT(lod.pixelsPerMetre, pixelsPerMetre);
            const float shift = test::MeshDistance(*mesh, *lod.mesh);
            EXPECT_LE(shift * lod.pixelsPerMetre, 1.f) << "moves by " << shift * 1000.f << " mm";
            EXPECT_EQ(std::set<uint8_t>(lod.mesh->bones().begin(), lod.mesh->bones().end()),
                      std::set<uint8_t>(mesh->bones().begin(), mesh->bones().end()));
            triangles = lod.mesh->triangleCount();
            pixelsPerMetre = lod.pixelsPerMetre;
        }
    }
    GameObject& human = Spawn("Characters/Human/FullBody", engine::Vector3(0.f), 0.f);
    const auto* filter = human.GetComponentInChildren<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->lods().size(), 2u);
}

// A face is seen close up when a seeker catches the player: its eyes and mouth have smooth edges in
// the texture (texels part feature, part body), not steps of whole texels.
TEST(ArtTexturesTest, FacesArePaintedWithSmoothEdges)
{
    const auto ghost = content::ArtTextures::Ghost(content::GhostStyle::Classic);
    const std::vector<uint8_t>& rgba = ghost->pixels32();
    const int size = ghost->width();
    // Along the row through the eyes, between the body's white and the eyes' ink.
    const int y = static_cast<int>(0.64f * static_cast<float>(size));
    int between = 0, inked = 0;
    for (int x = 0; x < size / 2; ++x) {
        const int red = rgba[(static_cast<size_t>(y) * size + x) * 4];
        between += red > 60 && red < 200;
        inked += red <= 60;
    }
    EXPECT_GT(inked, 4) << "no eye on the row";
    EXPECT_GE(between, 4) << "the eyes' edges step from ink to white";
}
