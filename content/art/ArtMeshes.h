#pragma once

#include <memory>
#include <string>

#include "content/art/ArtTextures.h"
#include "engine/render/Mesh.h"

namespace content {

// Character and prop meshes merged from MeshFactory primitives. Sizes are metres, +Y up, +Z forward
// (where faces look). Characters stand with their feet at y = 0; hats sit on y = 0 (the hat anchor);
// held weapons have their grip at the origin and point along +Y. Bodies use the atlas regions of
// ArtTextures (skin or ghost textures); props, hats, pets and weapons use ArtTextures::Props().
// Every call builds a new mesh.
class ArtMeshes {
public:
    // Standing heights, for anchors.
    static constexpr float kHumanHeight = 1.82f;
    static constexpr float kHumanEyeHeight = 1.62f;
    static constexpr float kGhostHeight = 1.70f;
    static constexpr float kGhostEyeHeight = 1.35f;
    // Bones of the full-body meshes (Mesh::bones): the body with the head, then the limbs that swing.
    // Ghosts have arms only. Limbs turn about their joint: hips at kHipHeight, shoulders at
    // (+-kShoulderX, kShoulderHeight) for humans, (+-kGhostShoulderX, kGhostShoulderHeight) for ghosts.
    static constexpr int kBodyBone = 0;
    static constexpr int kLeftArmBone = 1;  // -X: a model faces +Z
    static constexpr int kRightArmBone = 2;
    static constexpr int kLeftLegBone = 3;
    static constexpr int kRightLegBone = 4;
    static constexpr float kHipHeight = 0.86f;
    static constexpr float kShoulderX = 0.34f;
    static constexpr float kShoulderHeight = 1.34f;
    static constexpr float kGhostShoulderX = 0.40f;
    static constexpr float kGhostShoulderHeight = 0.92f;
    // First-person arms (the arm bones only) turn about the elbows, below the view.
    static constexpr float kElbowX = 0.22f;
    static constexpr float kElbowHeight = 0.94f;
    static constexpr float kElbowZ = 0.08f;

    // A capsule body with a rounded top and a wavy, slightly flared hem, floating a little; nub arms.
    // The pumpkin ghost gets a stalk on top.
    // `detail` below 1 scales the segments of the round parts down (at least `least` around, or all
    // of a part's if it has fewer, and two rings): the coarser stand-ins of ghosts, humans and hats,
    // for their shadows and for where they are small on the screen.
    // A round part's `segments` scaled by `detail` (a coarser stand-in), at least `least` of them.
    static int Segments(int segments, float detail, int least = 3);
    // How far the outline of a round part of `radius` moves at most when it is cut into `fewer` instead
    // of `segments` around: the widest gap between the two polygons round it.
    static float OutlineShift(float radius, int segments, int fewer);

    static std::shared_ptr<engine::Mesh> Ghost(GhostStyle style = GhostStyle::Classic, float detail = 1.f,
                                               int least = 3);
    // Head, neck, torso, arms with hands, legs; for the skin atlas.
    static std::shared_ptr<engine::Mesh> HumanBody(float detail = 1.f, int least = 3);
    // First-person arms reaching forward from below eye height (in model space, next to the fps anchor).
    static std::shared_ptr<engine::Mesh> HumanArms();
    static std::shared_ptr<engine::Mesh> GhostArms();

    // Hats by catalogue name: "Beanie", "Cap", "Crown", "Halo", "Tophat", "Viking" (horns), "Wizard"
    // (cone). An unknown name gets a plain cap.
    static std::shared_ptr<engine::Mesh> Hat(const std::string& name, float detail = 1.f, int least = 3);
    // Pets by catalogue name: "Slime", "Pup", "Kitty", "Owl", "Dragon"; an unknown name gets a slime.
    // About 0.5 m tall, standing on y = 0, facing +Z.
    static std::shared_ptr<engine::Mesh> Pet(const std::string& name);
    // Weapons by name: "Bat", "Pan", "Hammer", "Bow", "Sword"; an unknown name gets a bat.
    static std::shared_ptr<engine::Mesh> Weapon(const std::string& name);

    static std::shared_ptr<engine::Mesh> Box(float size = 1.f);  // a crate, one crate texture per face
    // A wall of the given size (uvs repeat the brick texture once per metre).
    static std::shared_ptr<engine::Mesh> Wall(engine::Vector3 size);
    // A floor of the given size in XZ facing up (uvs repeat the tiles once per 2 m).
    static std::shared_ptr<engine::Mesh> Floor(engine::Vector2 size);
    static std::shared_ptr<engine::Mesh> Coin();   // standing on its edge, facing +Z, 0.5 m across
    static std::shared_ptr<engine::Mesh> Key();    // lying in the XY plane, bow on top
    static std::shared_ptr<engine::Mesh> Arrow();  // pointing along +Z, 0.8 m
};

}  // namespace content
