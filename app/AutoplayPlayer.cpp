#include "app/AutoplayPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/AutomationDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/PlayerMoverTavrin.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Combat/BoxTavrin.h"
#include "game/Scripts/Combat/CollectableItemTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"

namespace app {

using nlohmann::json;

namespace {

constexpr int kFramesPerDecision = 10;
constexpr float kSightRange = 14.f;    // opponents farther away, or behind walls, are not seen
constexpr float kDangerRange = 9.f;    // a seeker this near is fled from
constexpr float kStrikeRange = 3.2f;   // within this, in front, a pack swing lands
constexpr float kStrikeAngle = 35.f;   // degrees either side of the facing
constexpr float kLookAround = 16.f;    // boxes and pick-ups this near are worth the walk
constexpr float kTurnSlack = 12.f;     // degrees of aim error left alone
constexpr float kProbePixels = 120.f;  // the first drag, to learn how far a pixel turns
// An opponent gone off the screen is still remembered this long: a seeker chases where a hider went for
// a moment; a hider keeps clear of where it saw a seeker for longer.
constexpr double kChaseMemorySeconds = 1.5;
constexpr double kDangerMemorySeconds = 6.0;
constexpr int kGlanceEvery = 24;          // decisions between looks around while nothing is in sight
constexpr int kHiderGlanceEvery = 2;      // a hider looks around more often: it is hunted
constexpr float kVanishRange = 5.f;       // a hider vanishes from a seeker in sight this near
constexpr float kEaseDistance = 1.5f;     // the stick is eased off this near the end of the way
constexpr float kBoxReach = 2.2f;         // a box this near is struck (from its centre, flat)
constexpr float kBoxStandOff = 1.0f;      // nearer than this to a box's centre is too near: step back
constexpr int kBlowsBeforeGivingUp = 18;  // decisions at one box (three seconds)

// Buttons by the last part of their path, lower case. Taken in this order; the role buttons come first
// and are handled apart. Never a revive, an advertisement or a shop.
// "box": the prize board's boxes, opened until its done button shows.
const std::vector<std::string> kProgressButtons = {
    "play", "next", "continue", "collect", "claim", "nothanks", "loseit", "refuse", "no",
    "skip", "home", "close",    "later",   "done",  "ok",       "back",   "getit",  "box"};
// The role buttons: on the home screen, then the role choice's paid ones, then its free random one.
const std::vector<std::string> kSeekerButtons = {"seeker", "ghost", "random"};
const std::vector<std::string> kHiderButtons = {"hider", "human", "random"};
// The skills of the match screen, tried now and then.
const std::vector<std::string> kSkillButtons = {"scan", "invisible", "weapon", "skill"};
const std::vector<std::string> kAvoidedWords = {"revive",  "watch",    "ads", "shop",   "spin",
                                                "setting", "rate",     "buy", "unlock", "pause",
                                                "skin",    "multiple", "x2",  "x3",     "x5"};

std::string LastPart(const std::string& path)
{
    std::string name = path.substr(path.rfind('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool Avoided(const std::string& name)
{
    return std::any_of(kAvoidedWords.begin(), kAvoidedWords.end(),
                       [&](const std::string& word) { return name.find(word) != std::string::npos; });
}

float Flat(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

float WrapDegrees(float degrees)
{
    degrees = std::fmod(degrees + 180.f, 360.f);
    if (degrees < 0.f) degrees += 360.f;
    return degrees - 180.f;
}

float DegreesTowards(engine::Vector3 from, engine::Vector3 to)
{
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// On the screen: in front of the camera and inside its picture (judged at chest height).
bool OnScreen(engine::Vector3 position)
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    const engine::Vector3 view = camera->WorldToViewportPoint(position + engine::Vector3(0.f, 1.f, 0.f));
    return view.z > 0.f && view.x >= 0.f && view.x <= 1.f && view.y >= 0.f && view.y <= 1.f;
}

// Nothing solid between the camera and the character's chest: walls and tall furniture hide it, a low
// table or a crate's corner does not.
bool InSightLine(engine::Vector3 position)
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 toward = position + engine::Vector3(0.f, 1.f, 0.f) - eye;
    const float length = glm::length(toward);
    if (length < 0.5f) return true;
    return !engine::Physics::Raycast(eye, toward / length, length - 0.5f,
                                     1 << LayerConstantsTavrin::OBSTACLE_LAYER);
}

// The arms on the screen are the packs: a weapon in hand leaves boxes alone and strikes by itself.
bool HoldsPacks(const PlayerTavrin& player)
{
    return player.CurrentData() && player.CurrentData()->IsPack;
}

engine::Transform& BodyOf(const PlayerTavrin& player)
{
    auto* mover = player.GetComponent<PlayerMoverTavrin>();
    return mover && mover->mainBody ? *mover->mainBody : player.transform();
}

template <class T, class Keep>
const T* NearestInScenes(engine::World& world, engine::Vector3 from, float within, Keep keep)
{
    const T* nearest = nullptr;
    float best = within;
    for (const auto& scene : world.scenes()) {
        for (engine::GameObject* root : scene->rootObjects()) {
            if (!root->activeInHierarchy()) continue;
            for (T* item : root->GetComponentsInChildren<T>(false)) {
                if (!keep(*item)) continue;
                const float distance = Flat(from, item->transform().position());
                if (distance < best) {
                    best = distance;
                    nearest = item;
                }
            }
        }
    }
    return nearest;
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(AutomationDriver& driver, engine::World& world, uint64_t seed,
                               std::optional<Team> role)
    : driver_(driver), world_(world), random_(seed ^ 0x9e3779b97f4a7c15ull), role_(role)
{
    MatchEnded();
}

void AutoplayPlayer::MatchEnded()
{
    nextRole_ = role_ ? *role_
                      : (std::uniform_int_distribution<int>(0, 1)(random_) == 0 ? Team::Seeker : Team::Hider);
    wanderGoal_.reset();
    fleeGoal_.reset();
    lastSeen_.reset();
    givenUpBoxes_.clear();
    unreachable_.clear();
    playStartedAt_.reset();
    struckBox_ = nullptr;
    blowsAtBox_ = 0;
}

bool AutoplayPlayer::Act()
{
    ++decisions_;
    auto* match = GamePlayControllerTavrin::Ins();
    PlayerTavrin* player = match ? match->CurrentPlayer() : nullptr;
    if (match && match->IsPlaying() && player) return Play(*player);
    if (joystickHeld_) {
        joystickHeld_ = false;
        if (!Run({{"cmd", "joystick"}, {"x", 0}, {"y", 0}})) return false;
    }
    return OnScreens();
}

bool AutoplayPlayer::Run(const json& command)
{
    json answer = driver_.Execute({command["cmd"].get<std::string>(), command});
    // A refused tap (a button covered for a moment) is only a wasted decision; frames that cannot run
    // end the run.
    if (answer.value("ok", false)) return true;
    return answer.value("error", std::string()).rfind("the game data did not load", 0) != 0 &&
           answer.value("error", std::string()).rfind("the game has ended", 0) != 0;
}

bool AutoplayPlayer::StepFrames(int frames)
{
    if (frames <= 0) return true;
    json answer = driver_.Execute({"step", {{"cmd", "step"}, {"frames", frames}}});
    secondsSinceProgress_ += frames / 60.0;
    return answer.value("ok", false);
}

bool AutoplayPlayer::TapFirst(const json& elements, const std::vector<std::string>& names)
{
    for (const std::string& wanted : names) {
        for (const json& element : elements) {
            if (element.value("kind", "") != "button" || !element.value("interactable", true)) continue;
            const std::string path = element.value("path", "");
            const std::string name = LastPart(path);
            // An advertisement is watched to its end: closing a rewarded one early forfeits its reward.
            if (path.rfind("AdOverlay/", 0) == 0) continue;
            if (Avoided(name) || name.rfind(wanted, 0) != 0) continue;
            json answer = driver_.Execute({"tap", {{"cmd", "tap"}, {"path", path}}});
            if (answer.value("ok", false)) {
                secondsSinceProgress_ = 0.0;
                return true;
            }
        }
    }
    return false;
}

bool AutoplayPlayer::OnScreens()
{
    const json elements =
        driver_.Execute({"elements", {{"cmd", "elements"}}}).value("elements", json::array());
    if (TapFirst(elements, nextRole_ == Team::Seeker ? kSeekerButtons : kHiderButtons))
        return StepFrames(kFramesPerDecision);
    if (TapFirst(elements, kProgressButtons)) return StepFrames(kFramesPerDecision);
    return StepFrames(kFramesPerDecision);
}

float AutoplayPlayer::Yaw(const PlayerTavrin& player) const
{
    const engine::Vector3 forward = BodyOf(player).forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

bool AutoplayPlayer::Turn(PlayerTavrin& player, float degrees)
{
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const bool probing = degreesPerPixel_ == 0.f;
    float pixels = probing ? kProbePixels : degrees / degreesPerPixel_;
    pixels = std::clamp(pixels, -0.6f * width, 0.6f * width);
    // Across the middle of the upper screen: above the crosshair and the start countdown, below the
    // status bar, and short of the skill buttons down the right edge, which a drag from there would press.
    const float x = 0.45f * width, y = 0.75f * height;
    const float before = Yaw(player);
    if (!Run({{"cmd", "drag"},
              {"from", {x - pixels * 0.5f, y}},
              {"to", {x + pixels * 0.5f, y}},
              {"frames", 3},
              {"finger", 3}}))
        return false;
    if (probing && ++calibrationTries_ <= 20) {
        // The aim follows the drag over a few frames; measure once it has settled.
        if (!StepFrames(12)) return false;
        const float turned = WrapDegrees(Yaw(player) - before);
        if (std::abs(turned) > 1.f) degreesPerPixel_ = turned / pixels;
    }
    return true;
}

engine::Vector3 AutoplayPlayer::NextCorner(engine::Vector3 from, engine::Vector3 to)
{
    auto* navigation = world_.FindSubsystem<engine::NavMeshWorld>();
    engine::NavMeshPath path;
    if (!navigation || !navigation->CalculatePath(from, to, engine::NavMesh::AllAreas, path)) return to;
    for (const engine::Vector3& corner : path.corners)
        if (Flat(corner, from) > 0.4f) return corner;
    return to;
}

bool AutoplayPlayer::HandsFree() const
{
    // The start countdown on the screen: until it ends a hider's blows do nothing.
    return playStartedAt_ && world_.time().time - *playStartedAt_ >= ConstantsTavrin::TIME_BLIND_FOLD;
}

bool AutoplayPlayer::Worthwhile(const BoxTavrin& box) const
{
    return !box.IsBroken() &&
           std::find(givenUpBoxes_.begin(), givenUpBoxes_.end(), &box) == givenUpBoxes_.end() &&
           Reachable(box.transform().position());
}

bool AutoplayPlayer::Reachable(engine::Vector3 place) const
{
    return std::none_of(unreachable_.begin(), unreachable_.end(),
                        [&](engine::Vector3 there) { return Flat(there, place) < 1.f; });
}

engine::Vector3 AutoplayPlayer::ChooseGoal(PlayerTavrin& player, const std::optional<engine::Vector3>& threat,
                                           float distance)
{
    const engine::Vector3 at = player.transform().position();
    auto* match = GamePlayControllerTavrin::Ins();
    auto* navigation = world_.FindSubsystem<engine::NavMeshWorld>();
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    if (match->GetCurTeam() == Team::Seeker) {
        if (threat) return *threat;
    } else if (threat && distance < kDangerRange) {
        wanderGoal_.reset();
        // Kept while it still leads away: choosing afresh every decision would dither between two.
        if (fleeGoal_ && Flat(*fleeGoal_, at) > 1.5f && Flat(*fleeGoal_, *threat) > distance)
            return *fleeGoal_;
        // The point of a ring around the player, as far as a straight run reaches, farthest from the
        // seeker.
        engine::Vector3 best = at;
        float bestScore = -1.f;
        for (int i = 0; i < 8; ++i) {
            const float angle = glm::radians(45.f * static_cast<float>(i) + 20.f * unit(random_));
            engine::Vector3 candidate = at + engine::Vector3(std::sin(angle), 0.f, std::cos(angle)) * 7.f;
            engine::NavMeshHit hit;
            if (navigation && navigation->Raycast(at, candidate, hit, engine::NavMesh::AllAreas))
                candidate = hit.position;
            const float score = Flat(candidate, *threat) + 0.3f * Flat(candidate, at);
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        fleeGoal_ = best;
        return best;
    } else {
        fleeGoal_.reset();
        // Not while the start countdown still holds the hands, and not near where a seeker was seen.
        const auto clear = [&](engine::Vector3 there) {
            return !threat || Flat(there, *threat) > kDangerRange;
        };
        if (HandsFree() && HoldsPacks(player)) {
            if (const auto* box = NearestInScenes<BoxTavrin>(
                    world_, at, kLookAround,
                    [&](const BoxTavrin& b) { return Worthwhile(b) && clear(b.transform().position()); }))
                return box->transform().position();
        }
        if (const auto* item = NearestInScenes<CollectableItemTavrin>(
                world_, at, kLookAround, [&](const CollectableItemTavrin& i) {
                    return clear(i.transform().position()) && Reachable(i.transform().position());
                }))
            return item->transform().position();
    }
    if (!wanderGoal_ || Flat(*wanderGoal_, at) < 1.5f || decisions_ % 30 == 0) {
        // A hider who saw a seeker wanders off the other way: the best of a few points.
        float bestScore = -1.f;
        for (int i = 0; i < (threat ? 4 : 1); ++i) {
            engine::Vector3 candidate = at + engine::Vector3(unit(random_), 0.f, unit(random_)) * 14.f;
            engine::NavMeshHit hit;
            if (navigation && navigation->SamplePosition(candidate, hit, 6.f, engine::NavMesh::AllAreas))
                candidate = hit.position;
            const float score = threat ? Flat(candidate, *threat) : 0.f;
            if (score > bestScore) {
                bestScore = score;
                wanderGoal_ = candidate;
            }
        }
    }
    return *wanderGoal_;
}

bool AutoplayPlayer::Play(PlayerTavrin& player)
{
    auto* match = GamePlayControllerTavrin::Ins();
    auto* roster = match->CharactersController();
    const Team team = match->GetCurTeam();
    const engine::Vector3 at = player.transform().position();
    const CharacterTavrin* nearest = nullptr;
    float distance = 1e9f;
    // Only the opponents a person would see on screen: visible, in the picture, near enough, not behind
    // a wall.
    if (roster) {
        for (const CharacterTavrin* other : roster->TeamList(Opposite(team))) {
            if (!other || !other->IsAlive() || !other->IsVisible()) continue;
            const engine::Vector3 there = other->transform().position();
            const float d = Flat(at, there);
            if (d >= distance || d > kSightRange || !OnScreen(there) || !InSightLine(there)) continue;
            distance = d;
            nearest = other;
        }
    }
    int framesLeft = kFramesPerDecision;
    if (!player.IsAlive()) return StepFrames(framesLeft);

    // An opponent that just went off the screen is where it was last seen, for a moment, as a person
    // remembers it; a seeker who reaches that place and finds no one forgets it.
    const double now = world_.time().time;
    if (!playStartedAt_) playStartedAt_ = now;
    if (nearest) {
        lastSeen_ = nearest->transform().position();
        lastSeenAt_ = now;
    } else if (lastSeen_ &&
               (now - lastSeenAt_ > (team == Team::Seeker ? kChaseMemorySeconds : kDangerMemorySeconds) ||
                (team == Team::Seeker && Flat(*lastSeen_, at) < 1.5f))) {
        lastSeen_.reset();
    }
    const std::optional<engine::Vector3> threat = lastSeen_;
    const float threatDistance = threat ? Flat(at, *threat) : 1e9f;

    const engine::Vector3 goal = ChooseGoal(player, threat, threatDistance);
    const engine::Vector3 corner = NextCorner(at, goal);
    engine::Vector3 heading(corner.x - at.x, 0.f, corner.z - at.z);
    float toCorner = glm::length(heading);
    // A box is broken from a little in front of it: the packs' rays start at the arms, and a ray that
    // starts inside the box does not hit it.
    const BoxTavrin* box = nullptr;
    if (team == Team::Hider && HandsFree() && HoldsPacks(player) && threatDistance > kDangerRange)
        box = NearestInScenes<BoxTavrin>(world_, at, kBoxReach,
                                         [this](const BoxTavrin& b) { return Worthwhile(b); });
    // A box that does not break after a while of blows (the player holding a weapon that leaves boxes
    // alone) is given up, as a person would.
    if (box && box == struckBox_ && ++blowsAtBox_ > kBlowsBeforeGivingUp) {
        givenUpBoxes_.push_back(box);
        box = nullptr;
    } else if (box != struckBox_) {
        struckBox_ = box;
        blowsAtBox_ = 0;
    }
    const float toBox = box ? Flat(at, box->transform().position()) : 1e9f;
    if (box && toBox < kBoxStandOff) {
        const engine::Vector3 there = box->transform().position();
        heading = toBox > 0.05f ? engine::Vector3(at.x - there.x, 0.f, at.z - there.z)
                                : engine::Vector3(1.f, 0.f, 0.f);
        heading = glm::normalize(heading) * 0.6f;
        toCorner = glm::length(heading);
    } else if (box) {
        heading = engine::Vector3(0.f);
        toCorner = 0.f;
    }
    const bool arrived = toCorner < 0.5f;
    // The way ends short of a box or a pick-up (behind a wall, up on furniture): a person stops
    // walking at it and looks for something else.
    if (team == Team::Hider && !box && arrived && Flat(goal, at) > kBoxReach &&
        !(threat && threatDistance < kDangerRange)) {
        unreachable_.push_back(goal);
        wanderGoal_.reset();
    }
    // Face the opponent once near (the seeker's catch and the hider's swing both go forward), a box in
    // reach to break it, now and then somewhere else to look around, otherwise the way being walked.
    // A fleeing hider keeps the seeker in view and backs away from it, as a person watching the ghost
    // that hunts them, ready to strike when it comes near.
    const bool faceOpponent = threat && threatDistance < (team == Team::Seeker ? 10.f : kDangerRange);
    float wanted = arrived ? Yaw(player) : DegreesTowards(at, corner);
    // A hider looks over its shoulder often, also while breaking a box: a seeker comes from anywhere.
    const bool glance = !threat && decisions_ % (team == Team::Hider ? kHiderGlanceEvery : kGlanceEvery) == 0;
    if (faceOpponent)
        wanted = DegreesTowards(at, *threat);
    else if (glance)
        wanted = Yaw(player) + std::uniform_real_distribution<float>(90.f, 270.f)(random_);
    else if (box)
        wanted = DegreesTowards(at, box->transform().position());
    const float error = WrapDegrees(wanted - Yaw(player));
    const bool turning = std::abs(error) > kTurnSlack;

    // The stick walks relative to the facing: pushed for the facing the turn below ends on, so a big turn
    // does not send the first steps the wrong way; eased off near the end of the way, so the player
    // stops there instead of circling it.
    engine::Transform& body = BodyOf(player);
    const engine::Quaternion turn =
        glm::angleAxis(glm::radians(turning ? error : 0.f), engine::Vector3(0.f, 1.f, 0.f));
    engine::Vector3 forward = turn * body.forward(), right = turn * body.right();
    forward.y = right.y = 0.f;
    engine::Vector2 push(0.f);
    if (!arrived && glm::length(forward) > 1e-3f && glm::length(right) > 1e-3f) {
        const float strength =
            Flat(corner, goal) < 0.1f || box ? std::min(1.f, toCorner / kEaseDistance) : 1.f;
        heading = glm::normalize(heading) * strength;
        push = {glm::dot(heading, glm::normalize(right)), glm::dot(heading, glm::normalize(forward))};
    }
    // Pushed again every time while walking: a stick the game let go of (a screen passing over it) is
    // pressed afresh, as a person whose stick vanished touches it again.
    if (push != engine::Vector2(0.f) || joystickHeld_) {
        const json answer =
            driver_.Execute({"joystick", {{"cmd", "joystick"}, {"x", push.x}, {"y", push.y}}});
        // Refused while another screen still covers the stick (the role reveal): tried again next time.
        if (answer.value("ok", false)) {
            joystickHeld_ = push != engine::Vector2(0.f);
            joystickPush_ = push;
        }
    }
    if (turning) {
        if (!Turn(player, error)) return false;
        framesLeft -= 5;
    }

    if (team == Team::Hider) {
        const bool threatInReach =
            nearest && distance < kStrikeRange &&
            std::abs(WrapDegrees(DegreesTowards(at, nearest->transform().position()) - Yaw(player))) <
                kStrikeAngle;
        if (threatInReach || box) {
            const char* key = std::uniform_int_distribution<int>(0, 1)(random_) == 0 ? "Q" : "E";
            if (!Run({{"cmd", "key"}, {"key", key}, {"action", "tap"}})) return false;
            framesLeft -= 1;
        }
    }
    // A hider with a seeker in sight closing in vanishes, when the screen offers it.
    if (team == Team::Hider && nearest && distance < kVanishRange) {
        const json elements =
            driver_.Execute({"elements", {{"cmd", "elements"}}}).value("elements", json::array());
        if (TapFirst(elements, {"invisible"})) framesLeft -= 3;
    }
    // Skills, when the screen offers them: now and then, as a person would try them.
    if (decisions_ % 60 == 0 && std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
        const json elements =
            driver_.Execute({"elements", {{"cmd", "elements"}}}).value("elements", json::array());
        if (TapFirst(elements, kSkillButtons)) framesLeft -= 3;
    }
    secondsSinceProgress_ = 0.0;
    return StepFrames(std::max(framesLeft, 1));
}

}  // namespace app
