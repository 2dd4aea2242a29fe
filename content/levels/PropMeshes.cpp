#include "content/levels/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/ArtMeshes.h"
#include "engine/render/MeshFactory.h"

namespace content {

namespace {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;

const Color kWood{0.62f, 0.43f, 0.27f, 1.f};
const Color kDarkWood{0.40f, 0.27f, 0.17f, 1.f};
const Color kLinen{0.95f, 0.94f, 0.90f, 1.f};
const Color kInk{0.16f, 0.17f, 0.20f, 1.f};
const Color kLeaf{0.27f, 0.60f, 0.30f, 1.f};
const Color kClay{0.74f, 0.42f, 0.28f, 1.f};
const Color kStone{0.72f, 0.72f, 0.70f, 1.f};

Color Shade(Color c, float f)
{
    return {std::min(c.r * f, 1.f), std::min(c.g * f, 1.f), std::min(c.b * f, 1.f), c.a};
}

// Deterministic 0..1 from an integer (book colours, leaf sizes).
float Hash(int n)
{
    uint32_t x = static_cast<uint32_t>(n) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xffffu) / 65535.f;
}

// Parts in metres, with the floor of the block at y = 0 and its centre on the Y axis.
class Builder {
public:
    Builder(Vector3 size, float detail)
        : size_(size),
          ballSegments_(ArtMeshes::Segments(kBallSegments, detail)),
          ballRings_(ArtMeshes::Segments(kBallRings, detail)),
          drumSegments_(ArtMeshes::Segments(kDrumSegments, detail)),
          ball_(engine::MeshFactory::Sphere(0.5f, ballSegments_, ballRings_)),
          drum_(engine::MeshFactory::Cylinder(0.5f, 1.f, drumSegments_))
    {
        // Per metre of radius. The middle of a coarser face of a ball lies inside both the fewer
        // segments' and the fewer rings' chords (rings run from pole to pole: a meridian's polygon has
        // twice as many corners).
        const float around = ArtMeshes::OutlineShift(1.f, kBallSegments, ballSegments_);
        const float along = ArtMeshes::OutlineShift(1.f, 2 * kBallRings, 2 * ballRings_);
        ballShift_ = 1.f - (1.f - around) * (1.f - along);
        drumShift_ = ArtMeshes::OutlineShift(1.f, kDrumSegments, drumSegments_);
        // How far in the faces of a ball and a drum of so few segments lie at least.
        ballInside_ = std::cos(kPi / static_cast<float>(ballSegments_)) *
                      std::cos(kPi / static_cast<float>(2 * ballRings_));
        drumInside_ = std::cos(kPi / static_cast<float>(drumSegments_));
    }

    void Box(Vector3 centre, Vector3 extent, Color color)
    {
        const size_t first = mesh_.indices().size();
        mesh_.Append(*cube_, glm::translate(Matrix4(1.f), centre) * glm::scale(Matrix4(1.f), extent), color,
                     0);
        solids_.push_back({Solid::kBox, centre, extent * 0.5f, first, mesh_.indices().size()});
    }
    void Ball(Vector3 centre, Vector3 radii, Color color)
    {
        outlineShift_ = std::max(outlineShift_, std::max({radii.x, radii.y, radii.z}) * ballShift_);
        const size_t first = mesh_.indices().size();
        mesh_.Append(*ball_, glm::translate(Matrix4(1.f), centre) * glm::scale(Matrix4(1.f), radii * 2.f),
                     color, 0);
        solids_.push_back({Solid::kBall, centre, radii, first, mesh_.indices().size()});
    }
    void Drum(Vector3 bottomCentre, float radius, float height, Color color)
    {
        outlineShift_ = std::max(outlineShift_, radius * drumShift_);
        const Vector3 centre = bottomCentre + Vector3(0.f, height / 2.f, 0.f);
        const size_t first = mesh_.indices().size();
        mesh_.Append(*drum_,
                     glm::translate(Matrix4(1.f), centre) *
                         glm::scale(Matrix4(1.f), Vector3(radius * 2.f, height, radius * 2.f)),
                     color, 0);
        solids_.push_back(
            {Solid::kDrum, centre, Vector3(radius, height / 2.f, radius), first, mesh_.indices().size()});
    }

    // Into the unit cube the block's scale stretches back; normals go through the inverse transpose.
    std::shared_ptr<Mesh> Finish()
    {
        auto unit = std::make_shared<Mesh>("Prop");
        unit->Append(mesh_, glm::scale(Matrix4(1.f), 1.f / size_) *
                                glm::translate(Matrix4(1.f), Vector3(0.f, -size_.y / 2.f, 0.f)));
        return unit;
    }

    float outlineShift() const { return outlineShift_; }

    // Triangles wholly inside another (closed, convex, opaque) part can never be seen, nor cast a
    // shadow that shows, yet each would cost the rasteriser's calling thread, and so would its
    // corners: overlapping leaves, balls sunk into a hedge's box, a pot's rim inside its soil.
    void LeaveOutHidden()
    {
        const auto& p = mesh_.positions();
        const auto& indices = mesh_.indices();
        std::vector<uint32_t> kept;
        kept.reserve(indices.size());
        for (const Solid& part : solids_) {
            for (size_t i = part.first; i + 2 < part.end; i += 3) {
                const bool hidden = std::any_of(solids_.begin(), solids_.end(), [&](const Solid& other) {
                    return &other != &part && Inside(other, p[indices[i]]) &&
                           Inside(other, p[indices[i + 1]]) && Inside(other, p[indices[i + 2]]);
                });
                if (!hidden)
                    kept.insert(kept.end(), indices.begin() + static_cast<long>(i),
                                indices.begin() + static_cast<long>(i) + 3);
            }
        }
        mesh_.SetIndices(std::move(kept));
        mesh_.DropUnusedVertices();
    }

private:
    static constexpr int kBallSegments = 8, kBallRings = 5, kDrumSegments = 12;

    // A part of the prop: a box, a ball or an upright drum around `centre` (half its size, or its
    // radii), and the range of the mesh's indices it added.
    struct Solid {
        enum Shape { kBox, kBall, kDrum } shape;
        Vector3 centre, half;
        size_t first, end;
    };

    // Whether `p` lies inside the solid's faces (not only its round shape), a millimetre in at least.
    bool Inside(const Solid& solid, Vector3 p) const
    {
        constexpr float kIn = 0.001f;
        const Vector3 d = glm::abs(p - solid.centre);
        switch (solid.shape) {
            case Solid::kBox:
                return d.x < solid.half.x - kIn && d.y < solid.half.y - kIn && d.z < solid.half.z - kIn;
            case Solid::kBall: {
                const Vector3 q = d / (solid.half * ballInside_ - Vector3(kIn));
                return glm::dot(q, q) < 1.f;
            }
            case Solid::kDrum: {
                const Vector3 q = d / (solid.half * drumInside_ - Vector3(kIn));
                return q.x * q.x + q.z * q.z < 1.f && d.y < solid.half.y - kIn;
            }
        }
        return false;
    }

    Vector3 size_;
    int ballSegments_, ballRings_, drumSegments_;
    float ballShift_, drumShift_, ballInside_, drumInside_;
    float outlineShift_ = 0.f;
    std::vector<Solid> solids_;
    Mesh mesh_;
    std::shared_ptr<Mesh> cube_ = engine::MeshFactory::Cube();
    std::shared_ptr<Mesh> ball_;
    std::shared_ptr<Mesh> drum_;
};

// The long horizontal axis of a box: 0 for X, 2 for Z.
int LongAxis(Vector3 s)
{
    return s.x >= s.z ? 0 : 2;
}

// A point or extent given along (long, up, short) placed back in X/Y/Z.
Vector3 Along(int axis, float l, float y, float w)
{
    return axis == 0 ? Vector3(l, y, w) : Vector3(w, y, l);
}

void Crate(Builder& b, Vector3 s, Color color)
{
    const float t = std::min({s.x, s.y, s.z}) * 0.09f;
    b.Box({0.f, s.y / 2.f, 0.f}, s - Vector3(2.f * t * 0.6f), color);
    const Color frame = Shade(color, 0.72f);
    // The twelve edge battens.
    for (int axis = 0; axis < 3; ++axis) {
        for (float u : {-1.f, 1.f}) {
            for (float v : {-1.f, 1.f}) {
                Vector3 centre(0.f, s.y / 2.f, 0.f), extent(t);
                if (axis == 0) {
                    centre += Vector3(0.f, u * (s.y - t) / 2.f, v * (s.z - t) / 2.f);
                    extent.x = s.x;
                }
                if (axis == 1) {
                    centre += Vector3(u * (s.x - t) / 2.f, 0.f, v * (s.z - t) / 2.f);
                    extent.y = s.y;
                }
                if (axis == 2) {
                    centre += Vector3(u * (s.x - t) / 2.f, v * (s.y - t) / 2.f, 0.f);
                    extent.z = s.z;
                }
                b.Box(centre, extent, frame);
            }
        }
    }
    // A middle band around the sides.
    b.Box({0.f, s.y / 2.f, 0.f}, {s.x + 0.01f, t * 0.8f, s.z + 0.01f}, frame);
}

void Table(Builder& b, Vector3 s, Color color)
{
    const float top = std::min(0.08f, s.y * 0.2f), leg = 0.08f;
    b.Box({0.f, s.y - top / 2.f, 0.f}, {s.x, top, s.z}, color);
    for (float u : {-1.f, 1.f})
        for (float v : {-1.f, 1.f})
            b.Box({u * (s.x / 2.f - leg), (s.y - top) / 2.f, v * (s.z / 2.f - leg)}, {leg, s.y - top, leg},
                  Shade(color, 0.75f));
}

void Shelf(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, depth = axis == 0 ? s.z : s.x;
    const float board = 0.05f;
    const Color frame = color;
    // Top, bottom, back and shelves fit between the sides and in front of the back: no two boards
    // share a face, which would flicker where they meet the outside.
    const float inner = length - 2.f * board;
    b.Box({0.f, board / 2.f, 0.f}, Along(axis, inner, board, depth), frame);
    b.Box({0.f, s.y - board / 2.f, 0.f}, Along(axis, inner, board, depth), frame);
    b.Box(Along(axis, 0.f, s.y / 2.f, -depth / 2.f + board / 2.f),
          Along(axis, inner, s.y - 2.f * board, board), Shade(color, 0.7f));
    for (float u : {-1.f, 1.f})
        b.Box(Along(axis, u * (length - board) / 2.f, s.y / 2.f, 0.f), Along(axis, board, s.y, depth), frame);
    const int levels = std::max(1, static_cast<int>(s.y / 0.45f));
    const float gap = (s.y - board) / static_cast<float>(levels);
    const Color books[] = {{0.80f, 0.25f, 0.22f, 1.f}, {0.25f, 0.45f, 0.75f, 1.f}, {0.90f, 0.75f, 0.25f, 1.f},
                           {0.30f, 0.62f, 0.40f, 1.f}, {0.55f, 0.35f, 0.65f, 1.f}, kLinen};
    int n = static_cast<int>(length * 31.f + s.y * 7.f);
    for (int level = 0; level < levels; ++level) {
        const float floorY = board + gap * static_cast<float>(level);
        if (level > 0)
            b.Box(Along(axis, 0.f, floorY - board / 2.f, board / 2.f),
                  Along(axis, inner, board, depth - board), frame);
        // A row of books with gaps, each its own height and colour.
        for (float x = -length / 2.f + board + 0.03f; x < length / 2.f - board - 0.1f;) {
            const float width = 0.05f + 0.05f * Hash(++n);
            if (Hash(++n) > 0.12f) {
                const float height = gap * (0.55f + 0.3f * Hash(++n));
                b.Box(Along(axis, x + width / 2.f, floorY + height / 2.f, 0.f),
                      Along(axis, width * 0.92f, height, depth * 0.75f),
                      books[static_cast<int>(Hash(++n) * 5.99f)]);
            }
            x += width;
        }
    }
}

void Bed(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, width = axis == 0 ? s.z : s.x;
    const float base = s.y * 0.35f, mattress = s.y * 0.3f, head = 0.1f;
    // The base stops at the headboard, so their faces never share a plane.
    b.Box(Along(axis, -head / 2.f, base / 2.f, 0.f), Along(axis, length - head, base, width), kWood);
    b.Box(Along(axis, -head / 2.f, base + mattress / 2.f, 0.f),
          Along(axis, length - head, mattress, width * 0.96f), kLinen);
    // The blanket over the foot end, the pillow at the head (at +long).
    const float blanket = (length - head) * 0.68f;
    b.Box(Along(axis, -length / 2.f + blanket / 2.f, base + mattress + 0.03f, 0.f),
          Along(axis, blanket + 0.02f, 0.08f, width), color);
    b.Box(Along(axis, length / 2.f - head - 0.3f, base + mattress + 0.06f, 0.f),
          Along(axis, 0.38f, 0.13f, width * 0.7f), kLinen);
    b.Box(Along(axis, length / 2.f - head / 2.f, s.y / 2.f, 0.f), Along(axis, head, s.y, width), kDarkWood);
}

// A row of lockers along the long side, doors facing both ways, vents at the top.
void Lockers(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, depth = axis == 0 ? s.z : s.x;
    b.Box({0.f, s.y / 2.f, 0.f}, s, color);
    const int doors = std::max(1, static_cast<int>(std::round(length / 0.5f)));
    const float door = length / static_cast<float>(doors);
    const Color line = Shade(color, 0.55f);
    for (float face : {-1.f, 1.f}) {
        const float w = face * (depth / 2.f + 0.005f);
        for (int i = 0; i < doors; ++i) {
            const float centre = -length / 2.f + door * (static_cast<float>(i) + 0.5f);
            if (i > 0)
                b.Box(Along(axis, centre - door / 2.f, s.y / 2.f, w), Along(axis, 0.02f, s.y * 0.96f, 0.01f),
                      line);
            for (int v = 0; v < 3; ++v)
                b.Box(Along(axis, centre, s.y * 0.86f - 0.05f * static_cast<float>(v), w),
                      Along(axis, door * 0.5f, 0.015f, 0.01f), line);
            b.Box(Along(axis, centre + door * 0.3f, s.y * 0.52f, w), Along(axis, 0.03f, 0.12f, 0.03f), kInk);
        }
    }
}

// Drawers: low steel or wooden furniture.
void Cabinet(Builder& b, Vector3 s, Color color)
{
    b.Box({0.f, s.y / 2.f, 0.f}, s, color);
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, depth = axis == 0 ? s.z : s.x;
    const int rows = std::max(1, static_cast<int>(s.y / 0.3f));
    const Color line = Shade(color, 0.6f);
    for (float face : {-1.f, 1.f}) {
        const float w = face * (depth / 2.f + 0.005f);
        for (int r = 1; r < rows; ++r)
            b.Box(Along(axis, 0.f, s.y * static_cast<float>(r) / static_cast<float>(rows), w),
                  Along(axis, length * 0.96f, 0.02f, 0.01f), line);
        for (int r = 0; r < rows; ++r)
            b.Box(Along(axis, 0.f, s.y * (static_cast<float>(r) + 0.6f) / static_cast<float>(rows), w),
                  Along(axis, std::min(0.3f, length * 0.3f), 0.03f, 0.03f), kInk);
    }
}

void Hedge(Builder& b, Vector3 s, Color color)
{
    b.Box({0.f, s.y * 0.45f, 0.f}, s * Vector3(0.9f, 0.9f, 0.9f), color);
    // Leafy bumps over the top and the long sides.
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, depth = axis == 0 ? s.z : s.x;
    const float r = std::clamp(depth * 0.42f, 0.18f, 0.5f);
    int n = static_cast<int>(length * 13.f);
    // Bumps stay inside the block, so no leaf pokes through the collider.
    const float side = std::min(r * 0.9f, depth / 2.f);
    // Few, low bumps: a hedge runs long and every triangle costs the software rasteriser.
    int bump = 0;
    for (float l = -length / 2.f + r; l <= length / 2.f - r + 0.01f; l += r * 1.7f) {
        const Color leaf = Shade(color, 0.85f + 0.3f * Hash(++n));
        b.Ball(Along(axis, l, s.y - r, 0.f), Vector3(r * 1.1f, r, r), leaf);
        const float face = (bump++ % 2 == 0) ? -1.f : 1.f;
        const float height = std::max(side, s.y * (0.35f + 0.25f * Hash(++n)));
        const Color tone = Shade(color, 0.8f + 0.3f * Hash(++n));
        b.Ball(Along(axis, std::min(l + r * 0.7f, length / 2.f - side), height, face * (depth / 2.f - side)),
               Vector3(side), tone);
    }
}

void Plant(Builder& b, Vector3 s, Color color)
{
    const float radius = std::min(s.x, s.z) * 0.32f;
    const float pot = s.y * 0.35f;
    b.Drum({0.f, 0.f, 0.f}, radius, pot, kClay);
    b.Drum({0.f, pot, 0.f}, radius * 1.1f, 0.05f, Shade(kClay, 0.85f));
    const Color leaf = color.g > color.r && color.g > color.b ? color : kLeaf;
    const float crown = std::min(s.x, s.z) * 0.42f;
    b.Ball({0.f, pot + (s.y - pot) * 0.45f, 0.f}, Vector3(crown, (s.y - pot) * 0.5f, crown), leaf);
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 1.2566f;
        b.Ball({std::cos(a) * crown * 0.55f, pot + (s.y - pot) * (0.35f + 0.1f * static_cast<float>(i % 2)),
                std::sin(a) * crown * 0.55f},
               Vector3(crown * 0.55f), Shade(leaf, 0.85f + 0.06f * static_cast<float>(i)));
    }
}

void Display(Builder& b, Vector3 s, Color color)
{
    const float base = s.y * 0.45f;
    b.Box({0.f, base / 2.f, 0.f}, {s.x, base, s.z}, kStone);
    b.Box({0.f, base + 0.02f, 0.f}, {s.x + 0.04f, 0.04f, s.z + 0.04f}, Shade(kStone, 0.8f));
    // The glass and its posts stand on the rim and end under the lid: no faces in one plane.
    const float f = 0.035f, bottom = base + 0.04f, glass = s.y - f - bottom;
    b.Box({0.f, bottom + glass / 2.f, 0.f}, {s.x * 0.92f, glass, s.z * 0.92f}, color);
    for (float u : {-1.f, 1.f})
        for (float v : {-1.f, 1.f})
            b.Box({u * s.x * 0.46f, bottom + glass / 2.f, v * s.z * 0.46f}, {f, glass - 0.02f, f}, kInk);
    // A light lid with a dark rim: from above it reads as glass, not as a black slab.
    b.Box({0.f, s.y - f / 2.f, 0.f}, {s.x * 0.94f, f, s.z * 0.94f}, Shade(kInk, 2.f));
    b.Box({0.f, s.y - f / 2.f + 0.002f, 0.f}, {s.x * 0.86f, f, s.z * 0.86f}, Shade(color, 1.12f));
}

void Pillar(Builder& b, Vector3 s, Color color)
{
    const float slab = std::min(0.2f, s.y * 0.1f);
    b.Box({0.f, slab / 2.f, 0.f}, {s.x, slab, s.z}, Shade(color, 0.9f));
    b.Box({0.f, s.y - slab / 2.f, 0.f}, {s.x, slab, s.z}, Shade(color, 0.9f));
    b.Drum({0.f, slab, 0.f}, std::min(s.x, s.z) * 0.36f, s.y - 2.f * slab, color);
}

void Sofa(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, depth = axis == 0 ? s.z : s.x;
    const float seat = s.y * 0.45f, arm = std::min(0.22f, length * 0.1f),
                back = std::min(0.25f, depth * 0.3f);
    b.Box({0.f, 0.05f, 0.f}, Along(axis, length * 0.96f, 0.1f, depth * 0.9f), kDarkWood);
    // Seat and back fit between the arms, the seat in front of the back: no two parts share a face.
    const float between = length - 2.f * arm;
    b.Box(Along(axis, 0.f, seat / 2.f + 0.05f, back / 2.f), Along(axis, between, seat, depth - back), color);
    b.Box(Along(axis, 0.f, s.y / 2.f, -depth / 2.f + back / 2.f), Along(axis, between, s.y, back),
          Shade(color, 0.9f));
    for (float u : {-1.f, 1.f})
        b.Box(Along(axis, u * (length - arm) / 2.f, s.y * 0.36f, 0.f), Along(axis, arm, s.y * 0.72f, depth),
              Shade(color, 0.95f));
    // Seat cushions with seams between them.
    const int cushions = std::max(1, static_cast<int>((length - 2.f * arm) / 0.8f));
    const float w = (length - 2.f * arm) / static_cast<float>(cushions);
    for (int i = 0; i < cushions; ++i)
        b.Box(Along(axis, -length / 2.f + arm + w * (static_cast<float>(i) + 0.5f), seat + 0.1f, back / 2.f),
              Along(axis, w * 0.94f, 0.1f, depth - back), Shade(color, 1.1f));
}

void Car(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, width = axis == 0 ? s.z : s.x;
    const float wheel = std::min(0.36f, s.y * 0.28f), body = s.y * 0.42f;
    b.Box({0.f, wheel * 0.6f + body / 2.f, 0.f}, Along(axis, length, body, width), color);
    const float cabin = length * 0.5f;
    b.Box(Along(axis, -length * 0.05f, wheel * 0.6f + body + (s.y - wheel * 0.6f - body) / 2.f, 0.f),
          Along(axis, cabin, s.y - wheel * 0.6f - body, width * 0.86f), Shade(color, 0.95f));
    // Windows all round the cabin, lights at both ends.
    const Color glass{0.55f, 0.72f, 0.85f, 1.f};
    b.Box(Along(axis, -length * 0.05f, wheel * 0.6f + body + (s.y - wheel * 0.6f - body) * 0.5f, 0.f),
          Along(axis, cabin + 0.02f, (s.y - wheel * 0.6f - body) * 0.6f, width * 0.88f), glass);
    for (float u : {-1.f, 1.f}) {
        for (float v : {-1.f, 1.f}) {
            // A centimetre out of the body's side, so the two never share a face.
            b.Box(Along(axis, u * length * 0.32f, wheel, v * (width / 2.f - 0.11f)),
                  Along(axis, wheel * 2.f, wheel * 2.f, 0.24f), kInk);
            b.Box(Along(axis, u * (length / 2.f + 0.005f), wheel * 0.6f + body * 0.65f, v * width * 0.32f),
                  Along(axis, 0.01f, 0.12f, 0.3f),
                  u > 0.f ? Color(1.f, 0.95f, 0.7f, 1.f) : Color(0.85f, 0.15f, 0.12f, 1.f));
        }
    }
}

// A shipping container: ribbed sides and doors at one end.
void Container(Builder& b, Vector3 s, Color color)
{
    const int axis = LongAxis(s);
    const float length = axis == 0 ? s.x : s.z, width = axis == 0 ? s.z : s.x;
    // The body stands between the top and bottom bands, which alone show there.
    b.Box({0.f, s.y / 2.f, 0.f}, {s.x, s.y - 0.2f, s.z}, color);
    const Color rib = Shade(color, 0.8f);
    for (float l = -length / 2.f + 0.2f; l < length / 2.f - 0.1f; l += 0.3f)
        b.Box(Along(axis, l, s.y / 2.f, 0.f), Along(axis, 0.1f, s.y * 0.92f, width + 0.04f), rib);
    b.Box({0.f, s.y - 0.05f, 0.f}, Along(axis, length + 0.02f, 0.1f, width + 0.06f), Shade(color, 0.65f));
    b.Box({0.f, 0.05f, 0.f}, Along(axis, length + 0.02f, 0.1f, width + 0.06f), Shade(color, 0.65f));
}

}  // namespace

PropKind PropMeshes::KindOf(std::string_view colorName, Vector3 size)
{
    const float longSide = std::max(size.x, size.z), shortSide = std::min(size.x, size.z);
    const bool small = longSide <= 1.3f && size.y <= 1.3f;
    if (colorName == "hedge") return PropKind::Hedge;
    if (colorName == "glass") return PropKind::Display;
    if (colorName == "shelf") return size.y >= 1.2f ? PropKind::Shelf : PropKind::Cabinet;
    if (colorName == "steel") return size.y >= 1.5f ? PropKind::Lockers : PropKind::Cabinet;
    if (colorName == "stone") return size.y >= 2.f * longSide ? PropKind::Pillar : PropKind::Block;
    if (colorName == "wood") {
        if (size.y >= 1.5f) return PropKind::Shelf;
        if (small) return PropKind::Crate;
        if (size.y <= 1.1f && shortSide >= 0.8f) return PropKind::Table;
        return PropKind::Cabinet;
    }
    if (colorName == "green" && small) return PropKind::Plant;
    const bool bedColour = colorName == "red" || colorName == "blue" || colorName == "pink" ||
                           colorName == "purple" || colorName == "teal" || colorName == "yellow" ||
                           colorName == "white" || colorName == "green";
    if (!bedColour) return PropKind::Block;
    if (size.y >= 2.f && longSide >= 5.f) return PropKind::Container;
    if (size.y >= 1.1f && size.y <= 1.7f && longSide >= 3.5f && shortSide >= 1.5f && shortSide <= 2.5f)
        return PropKind::Car;
    if (size.y <= 1.2f && longSide >= 2.4f && shortSide >= 1.4f && longSide <= 5.f) return PropKind::Bed;
    if (size.y <= 1.1f && longSide >= 1.8f && shortSide >= 0.7f && shortSide < 1.4f) return PropKind::Sofa;
    return PropKind::Block;
}

std::shared_ptr<Mesh> PropMeshes::Build(PropKind kind, Vector3 size, Color color, float detail,
                                        float* outlineShift, bool allFaces)
{
    Builder b(size, detail);
    switch (kind) {
        case PropKind::Block: return nullptr;
        case PropKind::Crate: Crate(b, size, color); break;
        case PropKind::Table: Table(b, size, color); break;
        case PropKind::Shelf: Shelf(b, size, color); break;
        case PropKind::Bed: Bed(b, size, color); break;
        case PropKind::Sofa: Sofa(b, size, color); break;
        case PropKind::Car: Car(b, size, color); break;
        case PropKind::Container: Container(b, size, color); break;
        case PropKind::Lockers: Lockers(b, size, color); break;
        case PropKind::Cabinet: Cabinet(b, size, color); break;
        case PropKind::Hedge: Hedge(b, size, color); break;
        case PropKind::Plant: Plant(b, size, color); break;
        case PropKind::Display: Display(b, size, color); break;
        case PropKind::Pillar: Pillar(b, size, color); break;
    }
    if (outlineShift) *outlineShift = b.outlineShift();
    if (!allFaces) b.LeaveOutHidden();
    return b.Finish();
}

}  // namespace content
