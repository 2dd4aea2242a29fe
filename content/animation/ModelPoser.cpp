/*
 * Turns an animator's state and normalized time into bone matrices for the generated models. While
 * the component is enabled, a pre-draw hook calls PoseNow, which spots knock-backs from the
 * movement since its last run and hands the state to Pose. Pose branches on the rig: one squashing
 * bone for a pet, PoseArms for first-person arms, and LimbsOf plus any flinch for a full body.
 * Awake has to come first, as it finds the parts, records their rest places and sizes the bone
 * list that Pose fills in place.
 */
#include "content/animation/ModelPoser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/ArtMeshes.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace content {

namespace {

using engine::Matrix4;
using engine::Vector3;

constexpr float kTau = 6.2831853f;

// A turn of `degrees` about the X axis (a swing forwards and back) through `pivot`.
Matrix4 Swing(Vector3 pivot, float degrees, float sideways = 0.f)
{
    // The product applies right to left: the pivot moves to the origin, the limb turns sideways,
    // then forwards, and moves back. The pivot itself stays put, so a limb does not leave its
    // joint.
    Matrix4 m = glm::translate(Matrix4(1.f), pivot);
    m = glm::rotate(m, glm::radians(degrees), Vector3(1.f, 0.f, 0.f));
    if (sideways != 0.f) m = glm::rotate(m, glm::radians(sideways), Vector3(0.f, 0.f, 1.f));
    return glm::translate(m, -pivot);
}

float Ease(float t)
{
    // Clamping lets callers pass values beyond 1 and get the end pose held. The curve is flat at
    // both ends: 0.25 gives about 0.16 and 0.5 gives 0.5.
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Wind up over the first 40 % of a swing, strike until 55 %, come back by the end: degrees of arm.
float SwingCurve(float t)
{
    // The pieces meet at -150 degrees (t = 0.4) and 50 degrees (t = 0.55) and end at 0, so the arm
    // does not jump; changing one number means changing its neighbour. At t = 0.2 the arm is at
    // -75.
    if (t < 0.4f) return -150.f * Ease(t / 0.4f);
    if (t < 0.55f) return -150.f + 200.f * Ease((t - 0.4f) / 0.15f);
    return 50.f * (1.f - Ease((t - 0.55f) / 0.45f));
}

// Limb angles of one moment: arms and legs in degrees forwards (negative: raised in front), the arms'
// spread sideways, and the body's turn, lift and size.
struct Limbs {
    float leftArm = 0.f, rightArm = 0.f, leftLeg = 0.f, rightLeg = 0.f, spread = 0.f;
    // Pitch is in degrees, lift in model units, and a size of 1 leaves the body unscaled.
    float bodyPitch = 0.f, bodyLift = 0.f, bodyScale = 1.f;
};

// Three clocks drive the poses: the fraction of t for cycles, t held at 1 for actions that end,
// and running seconds for motion that should not restart with the state. A name matched by no
// branch gets the idle pose.
Limbs LimbsOf(const std::string_view state, float t, float seconds, bool ghost)
{
    Limbs l;
    const float loop = t - std::floor(t);
    const float once = std::clamp(t, 0.f, 1.f);
    if (state == "Run") {
        // The legs swing against each other, and a human's arms against the leg on the same side.
        // The lift peaks twice per cycle, when the legs pass each other.
        const float s = std::sin(loop * kTau);
        l.leftLeg = 38.f * s;
        l.rightLeg = -38.f * s;
        l.leftArm = ghost ? 35.f : -34.f * s;
        l.rightArm = ghost ? 35.f : 34.f * s;
        l.bodyPitch = ghost ? 10.f : 0.f;
        l.bodyLift = ghost ? 0.f : 0.035f * std::abs(std::cos(loop * kTau));
    } else if (state.substr(0, 6) == "Attack") {
        // Matches on the first six letters, so an attack other than 1 or 2 still swings a human's
        // right arm.
        const float a = SwingCurve(once);
        if (ghost || state == "Attack2") {
            l.leftArm = l.rightArm = a * 0.8f;
        } else if (state == "Attack1") {
            l.leftArm = a;
        } else {
            l.rightArm = a;
        }
        // Leans the ghost 9 degrees one way at full wind-up (a = -150) and 3 degrees the other way
        // at the end of the strike (a = 50).
        l.bodyPitch = ghost ? -0.06f * a : 0.f;
    } else if (state == "BlindFold") {
        l.leftArm = l.rightArm = -125.f + 4.f * std::sin(seconds * 9.f);
        l.spread = -24.f;
    } else if (state == "Found") {
        // The arms are fully up after a third of the state; the small jump below fits in the same
        // third and peaks halfway through it.
        l.leftArm = l.rightArm = -170.f * Ease(once * 3.f);
        l.spread = 14.f;
        l.bodyLift = 0.12f * std::sin(std::min(once * 3.f, 1.f) * 3.1416f);
    } else if (state == "Win") {
        l.leftArm = -160.f + 20.f * std::sin(loop * kTau);
        l.rightArm = -160.f - 20.f * std::sin(loop * kTau);
        l.spread = 18.f;
        l.bodyLift = 0.08f * std::abs(std::sin(loop * kTau));
    } else if (state == "Die") {
        // The fall is complete at 0.625 of the state and is then held.
        const float fall = Ease(once * 1.6f);
        if (ghost) {
            // By the end a ghost has risen 0.9 and shrunk to 0.15 of its size.
            l.bodyLift = 0.9f * once;
            l.bodyScale = 1.f - 0.85f * Ease(once);
            l.leftArm = l.rightArm = -90.f * fall;
            l.spread = 40.f * fall;
        } else {
            l.bodyPitch = -82.f * fall;
            l.leftArm = l.rightArm = -150.f * fall;
            l.leftLeg = 10.f * fall;
        }
    } else {
        // Idle: a slow breath in the arms; ghosts bob.
        const float s = std::sin(seconds * 2.2f);
        l.leftArm = 3.f * s;
        l.rightArm = -3.f * s;
        l.spread = 3.f + 2.f * s;
        if (ghost) l.bodyLift = 0.04f * s;
    }
    return l;
}

// First-person forearms: a wind-up towards the eyes, a strike forwards and down, then back.
float ArmStrike(float t)
{
    if (t < 0.4f) return -30.f * Ease(t / 0.4f);
    if (t < 0.55f) return -30.f + 85.f * Ease((t - 0.4f) / 0.15f);
    return 55.f * (1.f - Ease((t - 0.55f) / 0.45f));
}

void PoseArms(std::vector<Matrix4>& bones, std::string_view state, float t, float seconds)
{
    // Outside an attack both strikes are zero and just the bob remains. Attack1 strikes with the
    // left arm, Attack2 with both, and other attacks with the right.
    const float a = state.substr(0, 6) == "Attack" ? ArmStrike(std::clamp(t, 0.f, 1.f)) : 0.f;
    const float left = state == "Attack1" || state == "Attack2" ? a : 0.f;
    const float right = state == "Attack1" ? 0.f : a;
    const float bob = 1.5f * std::sin(seconds * 2.4f);
    const Vector3 elbow(ArtMeshes::kElbowX, ArtMeshes::kElbowHeight, ArtMeshes::kElbowZ);
    bones[ArtMeshes::kBodyBone] = Matrix4(1.f);
    bones[ArtMeshes::kLeftArmBone] = Swing({-elbow.x, elbow.y, elbow.z}, left + bob);
    bones[ArtMeshes::kRightArmBone] = Swing(elbow, right - bob);
}

}  // namespace

void ModelPoser::Awake()
{
    renderer_ = gameObject().GetComponent<engine::Renderer>();
    // The search starts above this object and stops at the first animator found; one on the object
    // itself is the last resort.
    for (engine::Transform* t = transform().parent(); t && !animator_; t = t->parent())
        animator_ = t->gameObject().GetComponent<engine::Animator>();
    if (!animator_) animator_ = gameObject().GetComponent<engine::Animator>();
    hat_ = transform().Find("HatParent");
    if (hat_) hatY_ = hat_->localPosition().y;
    if (transform().parent()) weapon_ = transform().parent()->Find("WeaponPos");
    if (weapon_) {
        // The rest place is recorded before the first pose, because FollowRightHand overwrites the
        // weapon's transform and works from these values each time.
        weaponRest_ = weapon_->localPosition();
        weaponRestRotation_ = weapon_->localRotation();
    }
    // Pose gives up on an empty list, so the bones are sized here. Arms also get five, of which
    // PoseArms writes three; the legs stay at identity.
    if (engine::Renderer* renderer = renderer_.Get())
        renderer->bones().assign(rig == Rig::Pet ? 1 : 5, Matrix4(1.f));
}

void ModelPoser::OnEnable()
{
    // Forgets the last position, so a move made while disabled is not taken for a blow.
    tracked_ = false;
    if (hook_) return;
    // The hook holds a bare pointer to this object, so OnDisable must remove it. Zero in hook_
    // means none is set, which keeps a second one from being added.
    hook_ = gameObject().world().Subsystem<engine::RenderSystem>().AddPreDrawHook([this] { PoseNow(); });
}

void ModelPoser::OnDisable()
{
    if (!hook_) return;
    gameObject().world().Subsystem<engine::RenderSystem>().RemovePreDrawHook(hook_);
    hook_ = 0;
}

void ModelPoser::Flinch()
{
    // Sets the time and does not add to it: during a long slide the recoil stays near full
    // strength and fades once the slide ends.
    flinch_ = kFlinchSeconds;
}

void ModelPoser::PoseNow()
{
    // A frame nobody looks at (headless) needs no pose.
    if (!gameObject().world().Subsystem<engine::RenderSystem>().backend().WantsFrames()) return;
    // Characters walk where they face; one sliding backwards fast has been struck and flinches.
    const engine::Transform* root = transform().parent() ? transform().parent() : &transform();
    const float dt = gameObject().world().time().deltaTime;
    // With time standing still there is no speed to judge, and a recoil under way keeps its
    // strength.
    if (dt > 0.f) {
        const Vector3 step = root->position() - lastPosition_;
        // A jump of a metre or more in one frame is a teleport (a respawn), not a blow.
        const bool slid = glm::length(step) < 1.f && -glm::dot(step, root->forward()) > kFlinchSpeed * dt;
        if (tracked_ && slid && rig != Rig::Pet) Flinch();
        flinch_ = std::max(0.f, flinch_ - dt);
    }
    lastPosition_ = root->position();
    tracked_ = true;
    const engine::Animator* animator = animator_.Get();
    // The offset, up to 35.5 seconds by instance id, keeps neighbours from breathing in step.
    const float seconds = static_cast<float>(gameObject().world().time().time) +
                          static_cast<float>(GetInstanceID() % 97) * 0.37f;
    if (!animator) {
        Pose("Idle", 0.f, seconds);
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo();
    Pose(info.name ? info.name->c_str() : "Idle", info.normalizedTime, seconds);
}

void ModelPoser::Pose(const char* state, float normalizedTime, float seconds)
{
    engine::Renderer* renderer = renderer_.Get();
    if (!renderer || renderer->bones().empty()) return;
    std::vector<Matrix4>& bones = renderer->bones();
    const std::string_view name(state);
    if (rig == Rig::Pet) {
        const bool running = name == "Run";
        const float loop = normalizedTime - std::floor(normalizedTime);
        const float hop = running ? 0.12f * std::abs(std::sin(loop * 3.1416f)) : 0.f;
        const float squash =
            running ? 1.f + 0.08f * std::cos(loop * kTau) : 1.f + 0.03f * std::sin(seconds * 3.f);
        // Width shrinks with the square root of height, so the volume stays the same: 1.08 tall
        // gives about 0.96 across.
        bones[0] =
            glm::translate(Matrix4(1.f), Vector3(0.f, hop, 0.f)) *
            glm::scale(Matrix4(1.f), Vector3(1.f / std::sqrt(squash), squash, 1.f / std::sqrt(squash)));
        return;
    }
    if (rig == Rig::Arms) {
        PoseArms(bones, name, normalizedTime, seconds);
        FollowRightHand(bones[ArtMeshes::kRightArmBone]);
        return;
    }
    const bool ghost = rig == Rig::Ghost;
    Limbs l = LimbsOf(name, normalizedTime, seconds, ghost);
    // A dying character is left out, so the recoil does not disturb its fall.
    if (flinch_ > 0.f && name != "Die") {
        // Thrown back at once with the arms up before the face, then easing back.
        const float f = Ease(flinch_ / kFlinchSeconds);
        l.bodyPitch -= 16.f * f;
        // Taking the minimum only raises an arm: one at -34 goes to -70 at full recoil, one
        // already at -150 stays.
        l.leftArm = std::min(l.leftArm, -70.f * f);
        l.rightArm = std::min(l.rightArm, -70.f * f);
    }
    // The body turns about the feet (a fall, a lean) and carries the limbs with it.
    Matrix4 body =
        glm::translate(Matrix4(1.f), Vector3(0.f, l.bodyLift, 0.f)) * Swing(Vector3(0.f), l.bodyPitch);
    if (l.bodyScale != 1.f) {
        // Scaling about this height shrinks a ghost towards its middle and not towards its feet.
        const Vector3 centre(0.f, 0.8f, 0.f);
        body = body * glm::translate(Matrix4(1.f), centre) * glm::scale(Matrix4(1.f), Vector3(l.bodyScale)) *
               glm::translate(Matrix4(1.f), -centre);
    }
    const float shoulderX = ghost ? ArtMeshes::kGhostShoulderX : ArtMeshes::kShoulderX;
    const float shoulderY = ghost ? ArtMeshes::kGhostShoulderHeight : ArtMeshes::kShoulderHeight;
    bones[ArtMeshes::kBodyBone] = body;
    // The spread is negated on the left, so one value opens both arms evenly.
    bones[ArtMeshes::kLeftArmBone] = body * Swing({-shoulderX, shoulderY, 0.f}, l.leftArm, -l.spread);
    bones[ArtMeshes::kRightArmBone] = body * Swing({shoulderX, shoulderY, 0.f}, l.rightArm, l.spread);
    bones[ArtMeshes::kLeftLegBone] = body * Swing({-0.12f, ArtMeshes::kHipHeight, 0.f}, l.leftLeg);
    bones[ArtMeshes::kRightLegBone] = body * Swing({0.12f, ArtMeshes::kHipHeight, 0.f}, l.rightLeg);
    // The hat stays on the head, the weapon in the hand.
    if (engine::Transform* hat = hat_.Get()) {
        // Placed from the rest height and not from the current position, so the motion does not
        // add up over frames.
        hat->SetLocalPosition(Vector3(body * engine::Vector4(0.f, hatY_, 0.f, 1.f)));
        hat->SetLocalRotation(glm::quat_cast(glm::mat3(body)));
    }
    FollowRightHand(bones[ArtMeshes::kRightArmBone]);
}

void ModelPoser::FollowRightHand(const Matrix4& bone)
{
    engine::Transform* weapon = weapon_.Get();
    if (!weapon) return;
    // The weapon hangs beside the model, under the same parent, yet takes a matrix in model space.
    // This fits as long as the model sits unmoved and unturned under that parent.
    weapon->SetLocalPosition(Vector3(bone * engine::Vector4(weaponRest_, 1.f)));
    weapon->SetLocalRotation(glm::quat_cast(glm::mat3(bone)) * weaponRestRotation_);
}

}  // namespace content
