/*
 * Builds the ghosts, humans, hats, pets, weapons and props as meshes put together from the
 * primitives of MeshFactory. Most builders start from an empty named mesh and pass each primitive,
 * with a Pose, to AddPart, which merges it into that mesh and moves its uvs into one region or one
 * flat colour of the texture, so a whole model is one mesh with one texture. Wall and Floor
 * instead rewrite the uvs of a single factory mesh so that its texture repeats. Ghost, HumanBody
 * and Hat also take a detail factor, which Segments turns into segment counts for coarser variants
 * of the same shape. No state is kept between calls.
 */
#include "content/art/ArtMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshFactory.h"

namespace content {

using engine::Matrix4;
using engine::Mesh;
using engine::MeshFactory;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// The product applies the scale first, then the rotation, then the translation. So the scale
// stretches a part along its own axes, before it is turned, and the position is where the part's
// origin ends up whatever the other two are.
Matrix4 Pose(Vector3 position, Vector3 eulerDegrees = Vector3(0.f), Vector3 scale = Vector3(1.f))
{
    return glm::translate(Matrix4(1.f), position) * glm::mat4_cast(engine::Euler(eulerDegrees)) *
           glm::scale(Matrix4(1.f), scale);
}

// Appends `part` on `bone` and squeezes the uvs it brought into `region` of the target's texture.
void AddPart(Mesh& out, const Mesh& part, const Matrix4& pose, AtlasRegion region, int bone = 0)
{
    // Read before Append, because it marks where the new vertices will start; the uvs of earlier
    // parts are already in their regions and must not be squeezed a second time.
    const size_t first = out.vertexCount();
    out.Append(part, pose, engine::Color(1.f), bone);
    std::vector<Vector2> uvs = out.uvs();
    // Keeps one uv per vertex even if the list came back shorter than the vertices; the padding is
    // zero, which the loop then maps to the region's minimum corner.
    uvs.resize(out.vertexCount(), Vector2(0.f));
    for (size_t i = first; i < uvs.size(); ++i) {
        // Assumes the part's uvs run from 0 to 1. With the shirt region of HumanBody, v from 0.34
        // to 0.70, a v of 0.5 becomes 0.34 + 0.5 * 0.36 = 0.52. Values outside 0 to 1 would reach
        // into a neighbouring region.
        uvs[i] = Vector2(region.uMin + uvs[i].x * (region.uMax - region.uMin),
                         region.vMin + uvs[i].y * (region.vMax - region.vMin));
    }
    out.SetUVs(std::move(uvs));
}

// Appends `part` in one flat colour of the prop texture.
void AddPart(Mesh& out, const Mesh& part, const Matrix4& pose, PropTint tint)
{
    // A region with no width or height collapses the part's uvs onto one point, so the whole part
    // samples a single colour. This overload has no bone parameter, so tinted parts go on bone 0.
    const Vector2 uv = ArtTextures::TintUV(tint);
    AddPart(out, part, pose, AtlasRegion{uv.x, uv.y, uv.x, uv.y});
}

// A cylinder whose top ring is pulled to a point.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16)
{
    // The cylinder is centred on its origin, so the cone is too: its base lies at -height / 2 and
    // its tip at +height / 2. Callers place it by its middle, not by its base.
    auto mesh = MeshFactory::Cylinder(radius, height, segments);
    std::vector<Vector3> positions = mesh->positions();
    for (Vector3& p : positions) {
        if (p.y > 0.f) p = Vector3(0.f, p.y, 0.f);
    }
    mesh->SetPositions(std::move(positions));
    // The sides now slope instead of standing upright, so the cylinder's normals no longer fit
    // them.
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> Named(const std::string& name)
{
    return std::make_shared<Mesh>(name);
}

// Two round black eyes with a glint, on a face looking along +Z.
void AddEyes(Mesh& out, Vector3 centre, float spacing, float size)
{
    // The spacing is the distance from the centre to each eye, so the eyes stand twice that far
    // apart. The centre should lie close to the face's surface, or the spheres sink into the head
    // or float before it.
    auto eye = MeshFactory::Sphere(size, 8, 6);
    auto glint = MeshFactory::Sphere(size * 0.35f, 6, 4);
    for (float side : {-1.f, 1.f}) {
        const Vector3 at = centre + Vector3(side * spacing, 0.f, 0.f);
        AddPart(out, *eye, Pose(at), PropTint::Ink);
        // The glint sits about 0.92 of the eye's radius from its middle and has 0.35 of that
        // radius, so it pokes out of the black. Its sideways offset is not mirrored, which puts
        // the highlight on the same side of both eyes.
        AddPart(out, *glint, Pose(at + Vector3(-0.3f * size, 0.35f * size, 0.8f * size)), PropTint::White);
    }
}

}  // namespace

// Rounds the scaled count but keeps it from dropping below the floor, and the floor itself is
// capped at the full count, so a part that is already coarse never gains segments from it. For
// example, 8 segments at detail 0.5 with a floor of 6 give 6, while 4 segments with the same floor
// stay at 4.
int ArtMeshes::Segments(int segments, float detail, int least)
{
    return std::max(std::min(least, segments),
                    static_cast<int>(std::lround(static_cast<float>(segments) * detail)));
}

// Measures how far the silhouette of a round part moves when its segment count is lowered, in the
// same unit as the radius. From 8 to 4 segments the widest gap is at 45 degrees, where the octagon
// has a corner at 1 and the square's side is at 0.707, so a radius of 0.5 gives about 0.146. Equal
// counts give 0. Both counts must be at least 3 to describe a polygon.
float ArtMeshes::OutlineShift(float radius, int segments, int fewer)
{
    // Both polygons have a corner at angle 0; each one's distance from the centre at angle `a`.
    const auto polygon = [](int n, float a) {
        const float step = 2.f * kPi / static_cast<float>(n);
        // Distance to the side of a polygon whose corners lie on a unit circle: 1 at a corner and
        // cos(pi / n) at the middle of a side. Both ends of a side are corners, so it does not
        // matter if rounding makes fmod return nearly a full step instead of 0.
        return std::cos(step / 2.f) / std::cos(std::fmod(a, step) - step / 2.f);
    };
    float gap = 0.f;
    // One sample every half degree, so the result is the largest gap among the samples rather than
    // an exact maximum.
    constexpr int kSamples = 720;
    for (int i = 0; i < kSamples; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kSamples;
        gap = std::max(gap, std::abs(polygon(fewer, a) - polygon(segments, a)));
    }
    return radius * gap;
}

std::shared_ptr<Mesh> ArtMeshes::Ghost(GhostStyle style, float detail, int least)
{
    auto mesh = Named("Ghost");
    const float radius = 0.45f, height = 1.5f, hemY = 0.2f;
    // Half the length of the capsule's straight part: 0.75 - 0.45 = 0.3. The bottom hemisphere
    // starts at y = -0.3, and everything above that is left as it is.
    const float half = height * 0.5f - radius;
    // The hem's seven waves keep their segments at any detail.
    auto body = MeshFactory::Capsule(radius, height, 28, Segments(8, detail, 2));
    // The lower half becomes an open skirt: the bottom hemisphere is pulled out to a flared rim whose
    // edge waves around the body.
    std::vector<Vector3> positions = body->positions();
    for (Vector3& p : positions) {
        if (p.y >= -half) continue;
        const float t = std::clamp((-half - p.y) / radius, 0.f, 1.f);  // 0 at the waist, 1 at the pole
        const float theta = std::atan2(p.z, p.x);
        // The flare grows with t, so it joins the straight body without a step and reaches 0.45 *
        // 1.18 = 0.531 at the rim.
        const float r = radius * (1.f + 0.18f * t);
        // Seven waves on 28 segments leave four segments to each wave, just enough to show a crest
        // and a trough. That is why the count around the body is not passed through Segments; a
        // change to either number has to keep them in step.
        const float wave = 0.07f * std::sin(theta * 7.f);
        p = Vector3(std::cos(theta) * r, -half - t * (0.32f + wave), std::sin(theta) * r);
    }
    body->SetPositions(std::move(positions));
    // The skirt vertices have left the hemisphere, so the capsule's normals would light them as if
    // they still faced downwards.
    body->RecalculateNormals();
    // Puts the average rim at hemY: 0.2 + 0.32 + 0.3 = 0.82, and the rim hangs 0.62 below that.
    // With the wave the hem runs between 0.13 and 0.27 above y = 0, and the crown is at 0.82 +
    // 0.75 = 1.57.
    const float centreY = hemY + 0.32f + half;
    AddPart(*mesh, *body, Pose({0.f, centreY, 0.f}), AtlasRegion{0.f, 0.f, 1.f, 1.f});

    // Nub arms, a little forward.
    auto arm = MeshFactory::Sphere(0.14f, Segments(10, detail, least), Segments(6, detail, 2));
    for (float side : {-1.f, 1.f}) {
        // Left is negative x. The tilt has the sign of the side, so both arms lean inwards at the
        // top and stick out at the bottom. Their own bones let them move apart from the body,
        // which stays on bone 0.
        AddPart(*mesh, *arm,
                Pose({side * 0.46f, centreY - 0.05f, 0.08f}, {0.f, 0.f, side * 25.f}, {0.8f, 1.3f, 0.8f}),
                ArtTextures::kGhostPlain, side < 0.f ? kLeftArmBone : kRightArmBone);
    }
    // The style changes the geometry only here. The stalk starts slightly inside the crown so that
    // no gap shows when it is tilted, and its zero-size region gives it the one colour at that
    // point of the ghost's texture.
    if (style == GhostStyle::Pumpkin) {
        auto stalk = MeshFactory::Cylinder(0.05f, 0.16f, Segments(10, detail, least));
        AddPart(*mesh, *stalk, Pose({0.f, centreY + half + radius + 0.05f, 0.f}, {0.f, 0.f, 12.f}),
                AtlasRegion{0.5f, 0.99f, 0.5f, 0.99f});
    }
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::HumanBody(float detail, int least)
{
    auto mesh = Named("HumanBody");
    // Counts around a part use the caller's floor, while counts along its height pass 2 and may go
    // lower. At detail 0.5, n(6, 2) gives 3, but n(8) gives 4 or the caller's floor if that is
    // higher.
    const auto n = [detail, least](int segments, int fewest = 0) {
        return Segments(segments, detail, fewest ? fewest : least);
    };
    auto leg = MeshFactory::Capsule(0.11f, 0.84f, n(10), n(4, 2));
    auto torso = MeshFactory::Capsule(0.25f, 0.74f, n(16), n(6, 2));
    auto arm = MeshFactory::Capsule(0.075f, 0.66f, n(8), n(4, 2));
    auto hand = MeshFactory::Sphere(0.085f, n(8), n(6, 2));
    auto neck = MeshFactory::Cylinder(0.075f, 0.14f, n(12));
    auto head = MeshFactory::Sphere(0.2f, n(16), n(10, 2));
    auto shoe = MeshFactory::Sphere(0.12f, n(8), n(5, 2));
    const AtlasRegion legs{0.f, 0.f, 1.f, 0.3f};      // trousers part of the pattern
    const AtlasRegion shirt{0.f, 0.34f, 1.f, 0.70f};  // shirt part
    // Feet rest at about y = 0 and the top of the head is at 1.82. Neighbouring parts overlap,
    // such as legs up to 0.86 in a torso that starts at 0.70, so the joints stay covered without
    // shared vertices.
    for (float side : {-1.f, 1.f}) {
        const int legBone = side < 0.f ? kLeftLegBone : kRightLegBone;
        const int armBone = side < 0.f ? kLeftArmBone : kRightArmBone;
        AddPart(*mesh, *leg, Pose({side * 0.12f, 0.44f, 0.f}), legs, legBone);
        // The shoe shares the leg's bone, and the hand below shares the arm's, so that each
        // follows its limb when the bone moves.
        AddPart(*mesh, *shoe, Pose({side * 0.12f, 0.06f, 0.05f}, Vector3(0.f), {0.9f, 0.55f, 1.3f}),
                AtlasRegion{0.1f, 0.02f, 0.2f, 0.05f}, legBone);
        AddPart(*mesh, *arm, Pose({side * 0.36f, 1.06f, 0.f}, {0.f, 0.f, side * 8.f}), shirt, armBone);
        // The arm is 0.66 long and tilted by 8 degrees, which brings its lower end to about x =
        // 0.41, y = 0.73. The hand is placed there by hand-set numbers, so a change to the arm's
        // length or tilt must move it too.
        AddPart(*mesh, *hand, Pose({side * 0.41f, 0.70f, 0.f}), ArtTextures::kBareSkin, armBone);
    }
    AddPart(*mesh, *torso, Pose({0.f, 1.07f, 0.f}, Vector3(0.f), {1.f, 1.f, 0.72f}), shirt);
    AddPart(*mesh, *neck, Pose({0.f, 1.44f, 0.f}), ArtTextures::kBareSkin);
    AddPart(*mesh, *head, Pose({0.f, 1.62f, 0.f}), ArtTextures::kHead);
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::HumanArms()
{
    auto mesh = Named("HumanArms");
    auto arm = MeshFactory::Capsule(0.07f, 0.6f, 12, 6);
    auto hand = MeshFactory::Sphere(0.085f, 12, 8);
    for (float side : {-1.f, 1.f}) {
        // Forearms rise from the bottom corners of the view towards its centre; the hands stand in
        // the lower corners of a portrait view (its narrow width is about 18 degrees each way).
        const int bone = side < 0.f ? kLeftArmBone : kRightArmBone;
        AddPart(*mesh, *arm, Pose({side * 0.2f, 1.22f, 0.24f}, {75.f, side * -12.f, 0.f}),
                AtlasRegion{0.f, 0.36f, 1.f, 0.68f}, bone);
        // The forearm's front end comes to about (0.14, 1.30, 0.53): half its length, 0.3, turned
        // 75 degrees forward and 12 degrees inwards from its middle. The hand is centred on that
        // end and has to be moved along with it.
        AddPart(*mesh, *hand, Pose({side * 0.14f, 1.3f, 0.52f}), ArtTextures::kBareSkin, bone);
    }
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::GhostArms()
{
    auto mesh = Named("GhostArms");
    // The rounded end of the capsule serves as the hand, so there is one part per side. As in
    // HumanArms, the segment counts are fixed and there is no coarser variant.
    auto arm = MeshFactory::Capsule(0.09f, 0.55f, 12, 6);
    for (float side : {-1.f, 1.f})
        AddPart(*mesh, *arm, Pose({side * 0.21f, 1.02f, 0.3f}, {70.f, side * -12.f, 0.f}),
                ArtTextures::kGhostPlain, side < 0.f ? kLeftArmBone : kRightArmBone);
    return mesh;
}

// The name picks the shape, and a name without a branch gets the cap, though the mesh still
// carries the requested name. Hats are modelled around their own origin, with the brim or band
// near y = 0, so the caller has to place them on a head.
std::shared_ptr<Mesh> ArtMeshes::Hat(const std::string& name, float detail, int least)
{
    auto mesh = Named("Hat" + name);
    const auto n = [detail, least](int segments, int fewest = 0) {
        return Segments(segments, detail, fewest ? fewest : least);
    };
    // A whole sphere, whose lower half hangs below y = 0. Its radius is just over the human head's
    // 0.2, so the head fits inside it.
    auto dome = MeshFactory::Sphere(0.21f, n(20), n(12, 2));
    if (name == "Beanie") {
        AddPart(*mesh, *dome, Pose({0.f, -0.02f, 0.f}, Vector3(0.f), {1.f, 0.85f, 1.f}), PropTint::Teal);
        // The band is 0.005 wider than the dome. Bands and trims on the hats stand slightly proud
        // like this so that two surfaces never share the same place and flicker.
        AddPart(*mesh, *MeshFactory::Cylinder(0.215f, 0.07f, n(20)), Pose({0.f, 0.0f, 0.f}), PropTint::Navy);
        AddPart(*mesh, *MeshFactory::Sphere(0.06f, n(12), n(8, 2)), Pose({0.f, 0.19f, 0.f}),
                PropTint::Yellow);
    } else if (name == "Crown") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.17f, 0.1f, n(24)), Pose({0.f, 0.05f, 0.f}), PropTint::Gold);
        auto spike = Cone(0.045f, 0.12f, n(8));
        auto gem = MeshFactory::Sphere(0.025f, n(8), n(6, 2));
        for (int i = 0; i < 6; ++i) {
            // The quarter turn puts the first spike at the front, on +Z; the others follow every
            // 60 degrees.
            const float a = 2.f * kPi * static_cast<float>(i) / 6.f + kPi * 0.5f;
            // The band's top is at 0.1 and a spike is 0.12 high, so a middle at 0.16 stands it
            // exactly on the band. The gems lie at 0.15 * 1.15 = 0.1725, right at the band's
            // radius of 0.17, and so are half sunk into it.
            const Vector3 at(std::cos(a) * 0.15f, 0.16f, std::sin(a) * 0.15f);
            AddPart(*mesh, *spike, Pose(at), PropTint::Gold);
            AddPart(*mesh, *gem, Pose({at.x * 1.15f, 0.06f, at.z * 1.15f}),
                    i % 2 ? PropTint::Red : PropTint::Blue);
        }
    } else if (name == "Halo") {
        // Beads 20 degrees apart on a circle of 0.2 are about 0.07 from each other, and stretched
        // they are 0.112 wide, so they overlap into a closed ring.
        auto bead = MeshFactory::Sphere(0.035f, n(8), n(6, 2));
        for (int i = 0; i < 18; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / 18.f;
            AddPart(*mesh, *bead,
                    Pose({std::cos(a) * 0.2f, 0.2f, std::sin(a) * 0.2f}, Vector3(0.f), {1.6f, 1.f, 1.6f}),
                    PropTint::Yellow);
        }
    } else if (name == "Tophat") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.32f, 0.03f, n(24)), Pose({0.f, 0.015f, 0.f}), PropTint::Ink);
        AddPart(*mesh, *MeshFactory::Cylinder(0.19f, 0.34f, n(24)), Pose({0.f, 0.2f, 0.f}), PropTint::Ink);
        AddPart(*mesh, *MeshFactory::Cylinder(0.195f, 0.06f, n(24)), Pose({0.f, 0.07f, 0.f}), PropTint::Red);
    } else if (name == "Viking") {
        AddPart(*mesh, *dome, Pose({0.f, -0.03f, 0.f}, Vector3(0.f), {1.05f, 0.9f, 1.05f}), PropTint::Steel);
        AddPart(*mesh, *MeshFactory::Cylinder(0.225f, 0.05f, n(20)), Pose({0.f, 0.0f, 0.f}),
                PropTint::GoldDark);
        // Each horn: three cones bending upwards.
        auto horn = Cone(0.06f, 0.16f, n(10));
        auto root = MeshFactory::Cylinder(0.06f, 0.1f, n(10));
        for (float side : {-1.f, 1.f}) {
            // The root lies almost flat and points outwards, and the cone on it leans only 30
            // degrees, which makes the bend. The root's outer end is at about (0.27, 0.09) and the
            // middle of the cone's base at (0.27, 0.07), so the two must be moved together.
            AddPart(*mesh, *root, Pose({side * 0.22f, 0.08f, 0.f}, {0.f, 0.f, side * -80.f}),
                    PropTint::White);
            AddPart(*mesh, *horn, Pose({side * 0.31f, 0.14f, 0.f}, {0.f, 0.f, side * -30.f}),
                    PropTint::White);
        }
    } else if (name == "Wizard") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.34f, 0.03f, n(24)), Pose({0.f, 0.015f, 0.f}),
                PropTint::Purple);
        // The negative pitch leans the tip backwards, away from the face.
        AddPart(*mesh, *Cone(0.21f, 0.5f, n(20)), Pose({0.f, 0.27f, 0.f}, {-8.f, 0.f, 0.f}),
                PropTint::Purple);
        auto star = MeshFactory::Sphere(0.035f, n(8), n(6, 2));
        AddPart(*mesh, *star, Pose({0.06f, 0.2f, 0.17f}), PropTint::Yellow);
        AddPart(*mesh, *star, Pose({-0.08f, 0.12f, 0.19f}), PropTint::Yellow);
    } else {
        // Cap (also the fallback): a dome and a peak towards the face.
        AddPart(*mesh, *dome, Pose({0.f, -0.03f, 0.f}, Vector3(0.f), {1.f, 0.75f, 1.f}), PropTint::Red);
        AddPart(*mesh, *MeshFactory::Cylinder(0.14f, 0.02f, n(16)),
                Pose({0.f, 0.0f, 0.2f}, Vector3(0.f), {1.2f, 1.f, 1.f}), PropTint::Red);
        AddPart(*mesh, *MeshFactory::Sphere(0.03f, n(8), n(6, 2)), Pose({0.f, 0.13f, 0.f}), PropTint::White);
    }
    return mesh;
}

// Pets stand on y = 0 and look along +Z. A name without a branch gets the slime, under the
// requested name.
std::shared_ptr<Mesh> ArtMeshes::Pet(const std::string& name)
{
    auto mesh = Named("Pet" + name);
    // With a radius of 0.5 the ball is one unit across, so the scale in each Pose below is
    // directly the part's full width, height and length.
    auto ball = MeshFactory::Sphere(0.5f, 16, 10);
    // 0.16 tall and placed at 0.08, so that the feet touch y = 0 while the upper ends reach into
    // the body. The same capsule also makes the tail of the pup and the kitty.
    auto limb = MeshFactory::Capsule(0.04f, 0.16f, 8, 4);
    auto legs = [&](PropTint tint, float halfWidth, float halfLength) {
        for (float sx : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f})
                AddPart(*mesh, *limb, Pose({sx * halfWidth, 0.08f, sz * halfLength}), tint);
    };
    if (name == "Pup" || name == "Kitty") {
        const bool cat = name == "Kitty";
        const PropTint fur = cat ? PropTint::Orange : PropTint::Brown;
        AddPart(*mesh, *ball, Pose({0.f, 0.24f, 0.f}, Vector3(0.f), {0.26f, 0.22f, 0.4f}), fur);
        legs(fur, 0.08f, 0.12f);
        AddPart(*mesh, *ball, Pose({0.f, 0.4f, 0.2f}, Vector3(0.f), Vector3(0.24f)), fur);
        AddPart(*mesh, *ball, Pose({0.f, 0.37f, 0.31f}, Vector3(0.f), {0.1f, 0.08f, 0.08f}),
                cat ? PropTint::Pink : PropTint::Ink);
        AddEyes(*mesh, {0.f, 0.44f, 0.31f}, 0.05f, 0.022f);
        for (float side : {-1.f, 1.f}) {
            if (cat) {
                AddPart(*mesh, *Cone(0.045f, 0.1f, 8),
                        Pose({side * 0.07f, 0.54f, 0.19f}, {0.f, 0.f, side * -15.f}), fur);
            } else {
                AddPart(*mesh, *ball,
                        Pose({side * 0.11f, 0.44f, 0.18f}, {0.f, 0.f, side * 20.f}, {0.05f, 0.14f, 0.08f}),
                        PropTint::WoodDark);
            }
        }
        // A negative pitch swings the top of the tail backwards. The cat's is steeper and 1.8
        // times as long.
        AddPart(*mesh, *limb,
                Pose({0.f, 0.32f, -0.22f}, {cat ? -20.f : -50.f, 0.f, 0.f}, {1.f, cat ? 1.8f : 1.f, 1.f}),
                fur);
    } else if (name == "Owl") {
        AddPart(*mesh, *ball, Pose({0.f, 0.25f, 0.f}, Vector3(0.f), {0.34f, 0.42f, 0.32f}), PropTint::Brown);
        AddPart(*mesh, *ball, Pose({0.f, 0.22f, 0.08f}, Vector3(0.f), {0.24f, 0.3f, 0.2f}), PropTint::Yellow);
        for (float side : {-1.f, 1.f}) {
            // The white balls reach z = 0.18 and the eyes added below reach 0.195, so the black
            // shows in front of the white.
            AddPart(*mesh, *ball, Pose({side * 0.06f, 0.34f, 0.13f}, Vector3(0.f), Vector3(0.1f)),
                    PropTint::White);
            AddPart(*mesh, *ball,
                    Pose({side * 0.17f, 0.24f, 0.f}, {0.f, 0.f, side * 10.f}, {0.07f, 0.28f, 0.22f}),
                    PropTint::WoodDark);
            AddPart(*mesh, *Cone(0.03f, 0.08f, 8), Pose({side * 0.09f, 0.47f, 0.f}, {0.f, 0.f, side * -20.f}),
                    PropTint::Brown);
        }
        AddEyes(*mesh, {0.f, 0.34f, 0.17f}, 0.06f, 0.025f);
        AddPart(*mesh, *Cone(0.025f, 0.06f, 8), Pose({0.f, 0.29f, 0.17f}, {100.f, 0.f, 0.f}),
                PropTint::Orange);
    } else if (name == "Dragon") {
        AddPart(*mesh, *ball, Pose({0.f, 0.24f, 0.f}, Vector3(0.f), {0.28f, 0.26f, 0.42f}), PropTint::Green);
        legs(PropTint::Green, 0.09f, 0.12f);
        AddPart(*mesh, *ball, Pose({0.f, 0.45f, 0.2f}, Vector3(0.f), {0.24f, 0.22f, 0.28f}), PropTint::Green);
        AddPart(*mesh, *ball, Pose({0.f, 0.23f, 0.06f}, Vector3(0.f), {0.2f, 0.18f, 0.3f}), PropTint::Yellow);
        AddEyes(*mesh, {0.f, 0.5f, 0.32f}, 0.06f, 0.024f);
        for (float side : {-1.f, 1.f}) {
            AddPart(*mesh, *Cone(0.03f, 0.1f, 8),
                    Pose({side * 0.06f, 0.6f, 0.16f}, {-25.f, 0.f, side * -10.f}), PropTint::Yellow);
            // The roll lifts the outer end of each wing, while the inner end stays inside the
            // body.
            AddPart(*mesh, *MeshFactory::Cube({0.3f, 0.02f, 0.18f}),
                    Pose({side * 0.22f, 0.4f, -0.02f}, {0.f, 0.f, side * 30.f}), PropTint::Mint);
        }
        AddPart(*mesh, *Cone(0.07f, 0.3f, 10), Pose({0.f, 0.2f, -0.3f}, {-70.f, 0.f, 0.f}), PropTint::Green);
    } else {
        // Slime: a soft drop with a shine.
        AddPart(*mesh, *ball, Pose({0.f, 0.17f, 0.f}, Vector3(0.f), {0.44f, 0.34f, 0.44f}), PropTint::Mint);
        AddPart(*mesh, *ball, Pose({0.f, 0.36f, 0.f}, Vector3(0.f), {0.16f, 0.14f, 0.16f}), PropTint::Mint);
        AddPart(*mesh, *ball, Pose({-0.09f, 0.28f, 0.13f}, Vector3(0.f), Vector3(0.05f)), PropTint::White);
        AddEyes(*mesh, {0.f, 0.22f, 0.2f}, 0.07f, 0.03f);
    }
    return mesh;
}

// Weapons are built upwards along +Y with the grip around or just above the origin, so they turn
// about the hand's end. A name without a branch gets the bat.
std::shared_ptr<Mesh> ArtMeshes::Weapon(const std::string& name)
{
    auto mesh = Named("Weapon" + name);
    if (name == "Pan") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.03f, 0.34f, 10), Pose({0.f, 0.17f, 0.f}), PropTint::Brown);
        AddPart(*mesh, *MeshFactory::Cylinder(0.19f, 0.05f, 24), Pose({0.f, 0.52f, 0.f}, {90.f, 0.f, 0.f}),
                PropTint::Ink);
        // The grey disc's front is at 0.031 and the pan's at 0.025, so it shows on the +Z side
        // only.
        AddPart(*mesh, *MeshFactory::Cylinder(0.16f, 0.01f, 24), Pose({0.f, 0.52f, 0.026f}, {90.f, 0.f, 0.f}),
                PropTint::Grey);
    } else if (name == "Hammer") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.03f, 0.55f, 10), Pose({0.f, 0.2f, 0.f}), PropTint::Yellow);
        AddPart(*mesh, *MeshFactory::Cylinder(0.1f, 0.32f, 16), Pose({0.f, 0.52f, 0.f}, {0.f, 0.f, 90.f}),
                PropTint::Red);
        for (float side : {-1.f, 1.f})
            AddPart(*mesh, *MeshFactory::Cylinder(0.11f, 0.04f, 16),
                    Pose({side * 0.17f, 0.52f, 0.f}, {0.f, 0.f, 90.f}), PropTint::Yellow);
    } else if (name == "Bow") {
        auto piece = MeshFactory::Cylinder(0.022f, 0.13f, 8);
        for (int i = -3; i <= 3; ++i) {
            // Seven straight pieces follow an arc of radius 0.42, from -0.78 to 0.78 radians.
            // Their middles are 0.26 * 0.42 = 0.109 apart and each is 0.13 long, so they overlap
            // and leave no gaps on the outside of the bend.
            const float a = static_cast<float>(i) * 0.26f;
            AddPart(*mesh, *piece,
                    Pose({0.f, 0.3f + std::sin(a) * 0.42f, std::cos(a) * 0.42f - 0.42f + 0.12f},
                         {glm::degrees(-a), 0.f, 0.f}),
                    PropTint::Brown);
        }
        AddPart(*mesh, *MeshFactory::Cylinder(0.004f, 0.8f, 4), Pose({0.f, 0.3f, -0.06f}), PropTint::White);
    } else if (name == "Sword") {
        AddPart(*mesh, *MeshFactory::Cylinder(0.03f, 0.18f, 10), Pose({0.f, 0.0f, 0.f}), PropTint::Brown);
        AddPart(*mesh, *MeshFactory::Cube({0.24f, 0.04f, 0.06f}), Pose({0.f, 0.1f, 0.f}), PropTint::Gold);
        AddPart(*mesh, *MeshFactory::Cube({0.08f, 0.62f, 0.02f}), Pose({0.f, 0.43f, 0.f}), PropTint::Steel);
        AddPart(*mesh, *Cone(0.057f, 0.1f, 4), Pose({0.f, 0.79f, 0.f}, {0.f, 45.f, 0.f}, {1.f, 1.f, 0.35f}),
                PropTint::Steel);
    } else {
        // Bat: a grip with a knob, widening towards the end.
        AddPart(*mesh, *MeshFactory::Cylinder(0.035f, 0.08f, 12), Pose({0.f, -0.06f, 0.f}), PropTint::Ink);
        AddPart(*mesh, *MeshFactory::Cylinder(0.025f, 0.3f, 12), Pose({0.f, 0.1f, 0.f}), PropTint::WoodDark);
        auto barrel = MeshFactory::Cylinder(0.05f, 0.5f, 14);
        std::vector<Vector3> positions = barrel->positions();
        for (Vector3& p : positions)
            if (p.y < 0.f) p = Vector3(p.x * 0.55f, p.y, p.z * 0.55f);
        barrel->SetPositions(std::move(positions));
        barrel->RecalculateNormals();
        AddPart(*mesh, *barrel, Pose({0.f, 0.5f, 0.f}), PropTint::Wood);
        AddPart(*mesh, *MeshFactory::Sphere(0.05f, 12, 8),
                Pose({0.f, 0.75f, 0.f}, Vector3(0.f), {1.f, 0.4f, 1.f}), PropTint::Wood);
    }
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::Box(float size)
{
    auto mesh = Named("Box");
    // Appended directly instead of through AddPart, so the cube keeps its own uvs and is not
    // limited to a region. It is raised by half its size to stand on y = 0.
    mesh->Append(*MeshFactory::Cube(Vector3(size)), Pose({0.f, size * 0.5f, 0.f}));
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::Wall(Vector3 size)
{
    // Stays centred on the origin, unlike Box, so the caller has to raise it by half its height.
    auto mesh = MeshFactory::Cube(size);
    mesh->SetName("Wall");
    // Repeat the bricks once per metre along the face's longer side, so long walls keep their scale.
    std::vector<Vector2> uvs = mesh->uvs();
    const std::vector<Vector3>& positions = mesh->positions();
    const std::vector<Vector3>& normals = mesh->normals();
    for (size_t i = 0; i < uvs.size(); ++i) {
        const Vector3 n = glm::abs(normals[i]);
        // Moves the corner to zero, so the coordinates run from 0 to the wall's size. A wall of 4
        // by 3 gets u from 0 to 4 and v from 0 to 3 on its large faces, which needs a texture that
        // repeats.
        const Vector3 p = positions[i] + size * 0.5f;
        // The normal tells which axis the face looks along, and the uvs take the other two.
        // Picking an axis the face does not extend along would smear one line of bricks across it.
        uvs[i] = n.x > 0.5f ? Vector2(p.z, p.y) : n.y > 0.5f ? Vector2(p.x, p.z) : Vector2(p.x, p.y);
    }
    mesh->SetUVs(std::move(uvs));
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::Floor(Vector2 size)
{
    auto mesh = MeshFactory::Plane(size);
    mesh->SetName("Floor");
    std::vector<Vector2> uvs = mesh->uvs();
    // One repeat for every two units: a floor of 10 by 6 gets 5 by 3 repeats, from plane uvs that
    // run from 0 to 1.
    for (Vector2& uv : uvs) uv *= size * 0.5f;
    mesh->SetUVs(std::move(uvs));
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::Coin()
{
    auto mesh = Named("Coin");
    AddPart(*mesh, *MeshFactory::Cylinder(0.25f, 0.06f, 28), Pose(Vector3(0.f), {90.f, 0.f, 0.f}),
            PropTint::Gold);
    // Each layer stands further out than the one below: the rim's face at 0.03, the inner disc at
    // 0.036 and the bar at 0.041. Both sides are built, so the coin looks the same from behind.
    for (float side : {-1.f, 1.f}) {
        AddPart(*mesh, *MeshFactory::Cylinder(0.17f, 0.01f, 24),
                Pose({0.f, 0.f, side * 0.031f}, {90.f, 0.f, 0.f}), PropTint::GoldDark);
        AddPart(*mesh, *MeshFactory::Cube({0.05f, 0.2f, 0.01f}), Pose({0.f, 0.f, side * 0.036f}),
                PropTint::Yellow);
    }
    return mesh;
}

std::shared_ptr<Mesh> ArtMeshes::Key()
{
    auto mesh = Named("Key");
    // Fourteen beads of 0.07 across on a circle of 0.1 are about 0.045 apart, so they merge into a
    // ring. The ring's lowest bead overlaps the top of the shaft, which ends at 0.21.
    auto bead = MeshFactory::Sphere(0.035f, 8, 6);
    for (int i = 0; i < 14; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / 14.f;
        AddPart(*mesh, *bead, Pose({std::cos(a) * 0.1f, 0.3f + std::sin(a) * 0.1f, 0.f}), PropTint::Gold);
    }
    AddPart(*mesh, *MeshFactory::Cube({0.05f, 0.42f, 0.04f}), Pose({0.f, 0.0f, 0.f}), PropTint::Gold);
    AddPart(*mesh, *MeshFactory::Cube({0.1f, 0.04f, 0.04f}), Pose({0.07f, -0.16f, 0.f}), PropTint::Gold);
    AddPart(*mesh, *MeshFactory::Cube({0.07f, 0.04f, 0.04f}), Pose({0.06f, -0.07f, 0.f}), PropTint::Gold);
    return mesh;
}

// The arrow points along +Z and is centred on its shaft, which ends at 0.35, exactly where the
// base of the tip begins.
std::shared_ptr<Mesh> ArtMeshes::Arrow()
{
    auto mesh = Named("Arrow");
    AddPart(*mesh, *MeshFactory::Cylinder(0.012f, 0.7f, 8), Pose({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}),
            PropTint::Wood);
    AddPart(*mesh, *Cone(0.035f, 0.1f, 10), Pose({0.f, 0.f, 0.4f}, {90.f, 0.f, 0.f}), PropTint::Steel);
    // Each blade passes through the shaft and sticks out on both sides, so three of them, 120
    // degrees apart, show as six vanes.
    for (int i = 0; i < 3; ++i)
        AddPart(*mesh, *MeshFactory::Cube({0.005f, 0.06f, 0.12f}),
                Pose({0.f, 0.f, -0.3f}, {0.f, 0.f, 120.f * i}), PropTint::Red);
    return mesh;
}

}  // namespace content
