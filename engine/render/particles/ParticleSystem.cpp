/*
 * Simulates bursts of particles on the CPU and turns them into one mesh of camera-facing quads.
 * Emit, called directly or by Step for queued emitters, fills the slots after the last live one
 * and picks a colour ramp, which is painted into the atlas on first use. Step then ages and moves
 * the live particles, and BuildMesh writes four vertices and six indices for each. Live particles
 * fill slots 0 to alive_ - 1 without gaps, and the loops rely on that.
 */
#include "engine/render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/particles/ParticleEmitter.h"

namespace engine {

namespace {

// One column per ramp and one row per life step: 32 * 16 = 512 pixels wide, 8 * 16 = 128 high.
constexpr int kAtlasWidth = ParticleSystem::kMaxRamps * ParticleSystem::kCellPixels;
constexpr int kAtlasHeight = ParticleSystem::kLifeSteps * ParticleSystem::kCellPixels;

// A direction within `spread` degrees of +Y, uniform over that cap of the sphere.
Vector3 RandomDirection(float spread)
{
    const float cosMax = std::cos(glm::radians(Clamp(spread, 0.f, 180.f)));
    // Equal slices of height on a sphere have equal area, so drawing y evenly, rather than the
    // angle, avoids crowding around the pole. A spread of 0 gives straight up, 90 the upper half,
    // 180 the whole sphere.
    const float y = Random::Range(cosMax, 1.f);
    const float turn = Random::Range(0.f, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.f, 1.f - y * y));
    return {ring * std::cos(turn), y, ring * std::sin(turn)};
}

}  // namespace

ParticleSystem::ParticleSystem(World& world) : world_(world)
{
    ramps_.reserve(kMaxRamps);
    queued_.reserve(64);
    positions_.reserve(static_cast<size_t>(kCapacity) * 4);
    uvs_.reserve(static_cast<size_t>(kCapacity) * 4);
    indices_.reserve(static_cast<size_t>(kCapacity) * 6);
    mesh_ = std::make_shared<Mesh>("Particles");
    // The mesh's own storage grows to the pool's size once, here, rather than during play.
    positions_.resize(static_cast<size_t>(kCapacity) * 4);
    uvs_.resize(positions_.size());
    indices_.resize(static_cast<size_t>(kCapacity) * 6);
    mesh_->AssignGeometry(positions_, uvs_, indices_);
    // clear() keeps the capacity, so later rebuilds do not reallocate; the second assignment
    // leaves the mesh empty until there is something to draw.
    positions_.clear();
    uvs_.clear();
    indices_.clear();
    mesh_->AssignGeometry(positions_, uvs_, indices_);

    atlas_ = std::make_shared<Texture>(kAtlasWidth, kAtlasHeight, "ParticleAtlas");
    atlas_->SetWrapMode(WrapMode::Clamp);
    material_ = Material::Create(Material::kUnlitShader, "Particles");
    material_->SetMainTexture(atlas_);
    material_->SetColor(Color(1.f));
    // Premultiplied blending with depth tests but no depth writes: particles hide behind walls and
    // never hide each other.
    material_->SetFloat("_Surface", 1.f);
    material_->SetInt("_SrcBlend", 1);
    material_->SetInt("_DstBlend", 10);
    material_->SetInt("_ZWrite", 0);
    material_->EnableKeyword("_ALPHAPREMULTIPLY_ON");
    material_->SetRenderQueue(Material::kQueueTransparent);

    system_ = world_.AddSystem(FramePhase::LateUpdate, [this] { Step(world_.time().deltaTime); });
}

ParticleSystem::~ParticleSystem()
{
    // The registered callback captures this, so it has to be gone before the members are.
    world_.RemoveSystem(system_);
}

float ParticleSystem::sizeOf(int index) const
{
    const Particle& p = particles_[static_cast<size_t>(index)];
    return LerpUnclamped(p.sizeStart, p.sizeEnd, Clamp01(p.age / p.lifetime));
}

int ParticleSystem::Emit(const ParticleEffect& effect, Vector3 position)
{
    const int ramp = RampOf(effect);
    const int wanted = std::max(0, effect.count);
    // With 2040 alive and 20 wanted, 8 start; a negative count starts none.
    const int count = std::min(wanted, kCapacity - alive_);
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[static_cast<size_t>(alive_++)];
        p.position = position + Random::insideUnitSphere() * effect.radius;
        p.velocity = RandomDirection(effect.spreadAngle) * Random::Range(effect.speedMin, effect.speedMax);
        p.age = 0.f;
        // The floor keeps age / lifetime from dividing by zero in sizeOf and BuildMesh.
        p.lifetime = std::max(0.01f, Random::Range(effect.lifetimeMin, effect.lifetimeMax));
        p.sizeStart = effect.sizeStart;
        p.sizeEnd = effect.sizeEnd;
        p.gravity = effect.gravity;
        p.drag = std::max(0.f, effect.drag);
        p.ramp = ramp;
    }
    return count;
}

void ParticleSystem::Queue(ParticleEmitter& emitter)
{
    queued_.emplace_back(&emitter);
}

// The mesh is rebuilt at once; otherwise it would still hold the old quads until the next Step.
void ParticleSystem::Clear()
{
    alive_ = 0;
    queued_.clear();
    BuildMesh();
}

// Queued bursts come first, so they start even when deltaTime is 0, and otherwise age and move
// within the same step. The mesh is rebuilt on every call because the camera may have turned
// although no particle moved.
void ParticleSystem::Step(float deltaTime)
{
    for (const Ref<ParticleEmitter>& emitter : queued_) {
        // An emitter switched off again in the frame it was enabled does not burst.
        if (ParticleEmitter* e = emitter.Get(); e && e->isActiveAndEnabled())
            Emit(e->effect, e->transform().position());
    }
    queued_.clear();
    if (deltaTime > 0.f) {
        for (int i = 0; i < alive_;) {
            Particle& p = particles_[static_cast<size_t>(i)];
            p.age += deltaTime;
            if (p.age >= p.lifetime) {
                // Order is kept stable enough for determinism: the last particle takes the slot.
                p = particles_[static_cast<size_t>(--alive_)];
                // i stays put: the particle just moved into this slot has not been aged yet.
                continue;
            }
            p.velocity.y -= p.gravity * deltaTime;
            // Clamped so that strong drag stops a particle instead of reversing it: drag 5 over
            // 0.25 s would give a factor of -0.25. The position then moves by the velocity just
            // updated.
            p.velocity *= std::max(0.f, 1.f - p.drag * deltaTime);
            p.position += p.velocity * deltaTime;
            ++i;
        }
    }
    BuildMesh();
}

// Finds the column whose two colours match exactly, or takes the next free one and paints it.
// Columns are not given back, not even by Clear, so the index a particle holds stays valid.
int ParticleSystem::RampOf(const ParticleEffect& effect)
{
    for (size_t i = 0; i < ramps_.size(); ++i)
        if (ramps_[i].start == effect.colorStart && ramps_[i].end == effect.colorEnd)
            return static_cast<int>(i);
    if (static_cast<int>(ramps_.size()) == kMaxRamps) {
        if (!warnedRamps_) {
            Log::Warning("ParticleSystem: more than " + std::to_string(kMaxRamps) +
                         " colour ramps; later effects share the last one");
            warnedRamps_ = true;
        }
        return kMaxRamps - 1;
    }
    ramps_.push_back({effect.colorStart, effect.colorEnd});
    PaintRamp(static_cast<int>(ramps_.size()) - 1);
    return static_cast<int>(ramps_.size()) - 1;
}

void ParticleSystem::PaintRamp(int index)
{
    const Ramp& ramp = ramps_[static_cast<size_t>(index)];
    const float half = kCellPixels / 2.f;
    for (int step = 0; step < kLifeSteps; ++step) {
        // Dividing by 7 rather than 8 makes step 0 exactly the start colour and step 7 exactly the
        // end colour.
        const Color colour = glm::mix(ramp.start, ramp.end, static_cast<float>(step) / (kLifeSteps - 1));
        for (int y = 0; y < kCellPixels; ++y) {
            for (int x = 0; x < kCellPixels; ++x) {
                // Pixel centres mapped to -1..1 around the cell's middle: x = 0 gives (0.5 - 8) /
                // 8 = -0.9375.
                const float dx = (x + 0.5f - half) / half;
                const float dy = (y + 0.5f - half) / half;
                const float d = std::sqrt(dx * dx + dy * dy);
                // A little ball: lit towards the top left, darker at its rim, with a glint, so bursts
                // read as solid bits in the same light as the scene. Straight alpha: the material's
                // premultiply keyword multiplies once when drawing.
                const float alpha = colour.a * Clamp01((1.f - d) * 3.f);
                // Near the centre this approaches 0.72 + 0.38 = 1.1, which can brighten a colour
                // past full; the min below holds each channel to 1.
                const float shade = 0.72f + 0.38f * Clamp01(1.f - d) + 0.12f * Clamp01(-dx + dy);
                const float glint = 0.45f * Clamp01(1.f - std::hypot(dx + 0.35f, dy - 0.35f) / 0.3f);
                const Vector3 rgb = glm::min(Vector3(colour) * shade + Vector3(glint), Vector3(1.f));
                atlas_->SetPixel(index * kCellPixels + x, step * kCellPixels + y, Color(rgb, alpha));
            }
        }
    }
}

void ParticleSystem::BuildMesh()
{
    Vector3 right(1.f, 0.f, 0.f);
    Vector3 up(0.f, 1.f, 0.f);
    // Without a main camera the quads lie in the world's XY plane, so the mesh is still built.
    if (Camera* camera = Camera::main()) {
        right = camera->transform().right();
        up = camera->transform().up();
    }
    positions_.clear();
    uvs_.clear();
    indices_.clear();
    const float cellU = 1.f / kMaxRamps;
    const float cellV = 1.f / kLifeSteps;
    // Half a texel in, so bilinear filtering never reads a neighbouring cell.
    const float insetU = 0.5f / kAtlasWidth;
    const float insetV = 0.5f / kAtlasHeight;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float life = Clamp01(p.age / p.lifetime);
        const float half = LerpUnclamped(p.sizeStart, p.sizeEnd, life) * 0.5f;
        // Life is cut into eighths: 0.5 gives row 4. A life of 1 would give 8, one past the last
        // row, hence the min.
        const int step = std::min(kLifeSteps - 1, static_cast<int>(life * kLifeSteps));
        const float u0 = p.ramp * cellU + insetU;
        const float u1 = (p.ramp + 1) * cellU - insetU;
        const float v0 = step * cellV + insetV;
        const float v1 = (step + 1) * cellV - insetV;
        // Taken before the four pushes, so the indices count from this particle's own first
        // vertex, 4 * i.
        const auto base = static_cast<uint32_t>(positions_.size());
        const Vector3 r = right * half;
        const Vector3 u = up * half;
        positions_.push_back(p.position - r - u);
        positions_.push_back(p.position + r - u);
        positions_.push_back(p.position + r + u);
        positions_.push_back(p.position - r + u);
        uvs_.push_back({u0, v0});
        uvs_.push_back({u1, v0});
        uvs_.push_back({u1, v1});
        uvs_.push_back({u0, v1});
        // Counter-clockwise as the camera sees it.
        for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) indices_.push_back(base + k);
    }
    mesh_->AssignGeometry(positions_, uvs_, indices_);
}

}  // namespace engine
