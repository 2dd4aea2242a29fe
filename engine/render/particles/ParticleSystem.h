#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/particles/ParticleEffect.h"

namespace engine {

class ParticleEmitter;

// The world's particles: a fixed pool of kCapacity simulated on the CPU and drawn as quads facing the
// main camera, all in one mesh with one material (so one draw), through a ParticleRenderer.
//
// Each frame, after every LateUpdate (the camera is placed by then): queued emitters burst, every live
// particle ages by the frame's game time (nothing moves at time scale 0), the dead are dropped, and
// the mesh is rebuilt. Random draws come from engine::Random, in particle order, so a seeded run gives
// the same particles every time. Nothing allocates once warm: the pool, the geometry buffers and the
// mesh's storage are sized at construction.
//
// Colours: a burst's colour ramp (start to end over life) is one column of a small atlas texture, in
// kLifeSteps cells, each a soft round dot; a particle's quad shows the cell of its age. At most
// kMaxRamps distinct ramps exist; later ones reuse the last column, with one warning.
class ParticleSystem final : public WorldSubsystem {
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kMaxRamps = 32;
    static constexpr int kLifeSteps = 8;
    static constexpr int kCellPixels = 16;

    explicit ParticleSystem(World& world);
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Starts a burst now at a world position; returns how many particles it got (fewer than asked
    // when the pool is full: a burst never steals live particles).
    int Emit(const ParticleEffect& effect, Vector3 position);
    // A burst at the emitter's position at the end of this frame (once a pool has placed it).
    void Queue(ParticleEmitter& emitter);
    // Every particle gone, nothing queued.
    void Clear();

    // One simulation and mesh step; the world runs it every frame.
    void Step(float deltaTime);

    int aliveCount() const { return alive_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const MaterialRef& material() const { return material_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

    // Position and size of a live particle, in pool order (for tests and tools).
    Vector3 positionOf(int index) const { return particles_[static_cast<size_t>(index)].position; }
    float sizeOf(int index) const;

private:
    struct Particle {
        Vector3 position{0.f};
        Vector3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float sizeStart = 0.f;
        float sizeEnd = 0.f;
        float gravity = 0.f;
        float drag = 0.f;
        int ramp = 0;
    };
    struct Ramp {
        Color start{0.f};
        Color end{0.f};
    };

    int RampOf(const ParticleEffect& effect);
    void PaintRamp(int index);
    void BuildMesh();

    World& world_;
    int system_ = 0;
    std::array<Particle, kCapacity> particles_;
    int alive_ = 0;
    std::vector<Ramp> ramps_;
    bool warnedRamps_ = false;
    std::vector<Ref<ParticleEmitter>> queued_;
    std::vector<Vector3> positions_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Texture> atlas_;
    MaterialRef material_;
};

}  // namespace engine
