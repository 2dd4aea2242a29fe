/*
 * Drives the particle pool through headless worlds: a burst is emitted into the world's
 * ParticleSystem, frames are stepped, and the result is read back as counts, positions, mesh
 * corners or atlas pixels. Nearly all bursts start from one helper whose fixed lifetime tells the
 * tests how long to step before a burst is gone. Each test builds its own world, so none starts
 * with another's particles. The time scale is set through a static call, and the test that stops
 * it also sets it back to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "engine/render/particles/ParticleRenderer.h"
#include "engine/render/particles/ParticleSystem.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

ParticleEffect Burst(int count)
{
    // Equal lifetime bounds make all particles of a burst die together, while the speed range
    // leaves something for the seed to decide.
    return {.count = count, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f, .speedMin = 2.f, .speedMax = 4.f};
}

// Positions of every live particle after `frames` frames of one burst, in a world seeded with `seed`.
std::vector<Vector3> Simulate(uint64_t seed, int frames)
{
    // A new world for each call, so two runs have only their arguments in common.
    tavrin::test::HeadlessWorld headless(seed);
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    particles.Emit(Burst(20), {1.f, 2.f, 3.f});
    headless.Step(frames);
    std::vector<Vector3> positions;
    for (int i = 0; i < particles.aliveCount(); ++i) positions.push_back(particles.positionOf(i));
    return positions;
}

TEST(ParticleSystemTest, ASeededRunGivesTheSameParticlesAndAnotherSeedOthers)
{
    const auto first = Simulate(7, 10);
    // Stops here if the burst is gone, since two empty lists would compare equal and prove
    // nothing.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(Simulate(7, 10), first);
    EXPECT_NE(Simulate(8, 10), first);
}

TEST(ParticleSystemTest, AFullPoolRefusesNewParticlesUntilOldOnesDie)
{
    tavrin::test::HeadlessWorld headless;
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    EXPECT_EQ(particles.Emit(Burst(ParticleSystem::kCapacity - 10), {}), ParticleSystem::kCapacity - 10);
    // Emit returns how many it really made: 10 slots are left, so a request for 25 yields 10.
    EXPECT_EQ(particles.Emit(Burst(25), {}), 10);  // never steals live particles
    EXPECT_EQ(particles.aliveCount(), ParticleSystem::kCapacity);
    headless.StepSeconds(0.6);  // every lifetime was 0.5 s
    EXPECT_EQ(particles.aliveCount(), 0);
    EXPECT_EQ(particles.Emit(Burst(25), {}), 25);
}

TEST(ParticleSystemTest, NothingMovesOrAgesWhileTheGameIsPaused)
{
    tavrin::test::HeadlessWorld headless;
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    particles.Emit(Burst(5), {});
    headless.Step();
    // A copy, so later movement in the pool can't change the value compared against.
    const Vector3 before = particles.positionOf(0);
    Time::SetTimeScale(0.f);
    // Four times the 0.5 s lifetime: had the particles aged at all, none would be left.
    headless.StepSeconds(2.0);
    EXPECT_EQ(particles.aliveCount(), 5);
    EXPECT_EQ(particles.positionOf(0), before);
    Time::SetTimeScale(1.f);
    headless.StepSeconds(0.6);
    EXPECT_EQ(particles.aliveCount(), 0);
}

TEST(ParticleSystemTest, EveryParticleIsOneQuadFacingTheMainCameraInOneDraw)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& camera = headless.Create("Main Camera");
    camera.SetTag(Camera::kMainCameraTag);
    camera.AddComponent<Camera>();
    // Turned about two axes, so quads aligned with the world axes would fail the facing check.
    camera.transform().SetPositionAndRotation({0.f, 5.f, -5.f}, Euler(40.f, 25.f, 0.f));
    GameObject& drawer = headless.Create("Particles");
    auto& renderer = drawer.AddComponent<ParticleRenderer>();
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    particles.Emit(Burst(3), {});
    headless.Step();

    const Mesh& mesh = *particles.mesh();
    // 3 particles x 4 corners = 12 vertices, and 3 x 2 triangles x 3 = 18 indices.
    ASSERT_EQ(mesh.vertexCount(), 12u);
    ASSERT_EQ(mesh.indices().size(), 18u);
    const Vector3 facing = camera.transform().forward();
    for (int quad = 0; quad < 3; ++quad) {
        const Vector3* corner = &mesh.positions()[static_cast<size_t>(quad) * 4];
        // Corners 1 and 3 are both neighbours of corner 0, so the two edges span the quad. The
        // sign of the normal depends on the winding, hence the absolute value below.
        const Vector3 normal = glm::normalize(glm::cross(corner[1] - corner[0], corner[3] - corner[0]));
        EXPECT_NEAR(std::abs(glm::dot(normal, facing)), 1.f, 1e-4f) << "quad " << quad;
        EXPECT_NEAR(glm::distance(corner[0], corner[1]), particles.sizeOf(quad), 1e-4f);
    }
    std::vector<DrawItem> draws;
    renderer.CollectDraws(draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mesh, particles.mesh().get());
}

TEST(ParticleSystemTest, APooledEmitterBurstsWhereItIsPutInTheFrameItIsEnabled)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& effect = headless.Create("Effect");
    auto& emitter = effect.AddComponent<ParticleEmitter>();
    emitter.effect = Burst(4);
    // Without speed or gravity the particles stay where they were born, so the position can be
    // compared exactly after a step.
    emitter.effect.speedMin = emitter.effect.speedMax = 0.f;
    emitter.effect.gravity = 0.f;
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    headless.Step();
    // Drops whatever the first activation emitted, so the counts below belong to the reactivation
    // alone.
    particles.Clear();

    // As a pool spawns: activated first, placed afterwards in the same frame.
    effect.SetActive(false);
    effect.SetActive(true);
    effect.transform().SetPosition({4.f, 1.f, -2.f});
    EXPECT_EQ(particles.aliveCount(), 0);
    headless.Step();
    ASSERT_EQ(particles.aliveCount(), 4);
    EXPECT_EQ(particles.positionOf(0), Vector3(4.f, 1.f, -2.f));

    // Switched off again before the end of its frame: no burst.
    particles.Clear();
    effect.SetActive(false);
    effect.SetActive(true);
    effect.SetActive(false);
    headless.Step();
    EXPECT_EQ(particles.aliveCount(), 0);
}

}  // namespace

// The material premultiplies when it draws, so the atlas holds straight colour: a half-clear white
// burst is white at half coverage, not grey (which drawing would then darken a second time).
TEST(ParticleSystemTest, TheAtlasHoldsStraightColourForTheMaterialToPremultiplyOnce)
{
    tavrin::test::HeadlessWorld headless;
    auto& particles = headless.world().Subsystem<ParticleSystem>();
    ASSERT_TRUE(particles.material()->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    ParticleEffect effect = Burst(1);
    // Start and end colour are the same, so the expected pixel doesn't depend on the particle's
    // age.
    effect.colorStart = Color(1.f, 1.f, 1.f, 0.5f);
    effect.colorEnd = Color(1.f, 1.f, 1.f, 0.5f);
    particles.Emit(effect, {0.f, 0.f, 0.f});
    const int middle = ParticleSystem::kCellPixels / 2;
    const Color centre = particles.atlas()->GetPixel(middle, middle);
    EXPECT_NEAR(centre.a, 0.5f, 0.02f);
    // Premultiplied white would read 1 x 0.5 = 0.5 here and fail the bound.
    EXPECT_GT(std::min({centre.r, centre.g, centre.b}), 0.9f);
}
