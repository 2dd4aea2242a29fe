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
#include "engine/ui/Screen.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/PlayerMoverTavrin.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Combat/BoxTavrin.h"
#include "game/Scripts/Combat/CollectableItemTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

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

// Buttons by the last part of their path, lower case. Taken in this order; the role buttons come first
// and are handled apart. Never a revive, an advertisement or a shop.
// "box": the prize board's boxes, opened until its done button shows.
const std::vector<std::string> kProgressButtons = {
    "play", "next", "continue", "collect", "claim", "nothanks", "loseit", "refuse", "no",
    "skip", "home", "close",    "later",   "done",  "ok",       "back",   "getit", "box"};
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
    pixels = std::clamp(pixels, -0.4f * width, 0.4f * width);
    // Right of the middle, clear of the crosshair, the joystick (lower left) and the packs (lower right).
    const float x = 0.7f * width, y = 0.5f * height;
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

engine::Vector3 AutoplayPlayer::ChooseGoal(PlayerTavrin& player, const CharacterTavrin* nearest,
                                           float distance)
{
    const engine::Vector3 at = player.transform().position();
    auto* match = GamePlayControllerTavrin::Ins();
    auto* navigation = world_.FindSubsystem<engine::NavMeshWorld>();
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    if (match->GetCurTeam() == Team::Seeker) {
        if (nearest) return nearest->transform().position();
    } else if (nearest && distance < kDangerRange) {
        // The reachable point of a ring around the player farthest from the seeker.
        const engine::Vector3 threat = nearest->transform().position();
        engine::Vector3 best = at;
        float bestScore = -1.f;
        for (int i = 0; i < 8; ++i) {
            const float angle = glm::radians(45.f * static_cast<float>(i) + 20.f * unit(random_));
            engine::Vector3 candidate = at + engine::Vector3(std::sin(angle), 0.f, std::cos(angle)) * 7.f;
            engine::NavMeshHit hit;
            if (navigation && navigation->SamplePosition(candidate, hit, 3.f, engine::NavMesh::AllAreas))
                candidate = hit.position;
            const float score = Flat(candidate, threat) + 0.3f * Flat(candidate, at);
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        wanderGoal_.reset();
        return best;
    } else {
        if (const auto* box = NearestInScenes<BoxTavrin>(world_, at, kLookAround,
                                                         [](const BoxTavrin& b) { return !b.IsBroken(); }))
            return box->transform().position();
        if (const auto* item = NearestInScenes<CollectableItemTavrin>(
                world_, at, kLookAround, [](const CollectableItemTavrin&) { return true; }))
            return item->transform().position();
    }
    if (!wanderGoal_ || Flat(*wanderGoal_, at) < 1.5f || decisions_ % 30 == 0) {
        engine::Vector3 candidate = at + engine::Vector3(unit(random_), 0.f, unit(random_)) * 14.f;
        engine::NavMeshHit hit;
        if (navigation && navigation->SamplePosition(candidate, hit, 6.f, engine::NavMesh::AllAreas))
            candidate = hit.position;
        wanderGoal_ = candidate;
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
    // Only the opponents a person would see on screen: visible, near enough, not behind a wall.
    auto* navigation = world_.FindSubsystem<engine::NavMeshWorld>();
    if (roster) {
        for (const CharacterTavrin* other : roster->TeamList(Opposite(team))) {
            if (!other || !other->IsAlive() || !other->IsVisible()) continue;
            const engine::Vector3 there = other->transform().position();
            const float d = Flat(at, there);
            engine::NavMeshHit hit;
            if (d >= distance || d > kSightRange ||
                (navigation && navigation->Raycast(at, there, hit, engine::NavMesh::AllAreas) &&
                 Flat(hit.position, there) > 1.f))
                continue;
            distance = d;
            nearest = other;
        }
    }
    int framesLeft = kFramesPerDecision;
    if (!player.IsAlive()) return StepFrames(framesLeft);

    const engine::Vector3 goal = ChooseGoal(player, nearest, distance);
    const engine::Vector3 corner = NextCorner(at, goal);
    engine::Vector3 heading(corner.x - at.x, 0.f, corner.z - at.z);
    const bool arrived = glm::length(heading) < 0.5f;
    engine::Transform& body = BodyOf(player);
    engine::Vector3 forward = body.forward(), right = body.right();
    forward.y = right.y = 0.f;
    engine::Vector2 push(0.f);
    if (!arrived && glm::length(forward) > 1e-3f && glm::length(right) > 1e-3f) {
        heading = glm::normalize(heading);
        push = {glm::dot(heading, glm::normalize(right)), glm::dot(heading, glm::normalize(forward))};
    }
    if (glm::length(push - joystickPush_) > 0.05f || (push != engine::Vector2(0.f)) != joystickHeld_) {
        const json answer =
            driver_.Execute({"joystick", {{"cmd", "joystick"}, {"x", push.x}, {"y", push.y}}});
        // Refused while another screen still covers the stick (the role reveal): tried again next time.
        if (answer.value("ok", false)) {
            joystickHeld_ = push != engine::Vector2(0.f);
            joystickPush_ = push;
        }
    }

    // Face the opponent once near (the seeker's catch and the hider's swing both go forward), otherwise
    // the way being walked.
    const bool faceOpponent = nearest && distance < (team == Team::Seeker ? 10.f : kStrikeRange * 2.f);
    const float wanted = faceOpponent ? DegreesTowards(at, nearest->transform().position())
                                      : (arrived ? Yaw(player) : DegreesTowards(at, corner));
    const float error = WrapDegrees(wanted - Yaw(player));
    if (std::abs(error) > kTurnSlack) {
        if (!Turn(player, error)) return false;
        framesLeft -= 5;
    }

    if (team == Team::Hider) {
        const bool threatInReach =
            nearest && distance < kStrikeRange &&
            std::abs(WrapDegrees(DegreesTowards(at, nearest->transform().position()) - Yaw(player))) <
                kStrikeAngle;
        const auto* box =
            threatInReach ? nullptr : NearestInScenes<BoxTavrin>(world_, at, 2.5f, [](const BoxTavrin& b) {
                return !b.IsBroken();
            });
        if (threatInReach || box) {
            const char* key = std::uniform_int_distribution<int>(0, 1)(random_) == 0 ? "Q" : "E";
            if (!Run({{"cmd", "key"}, {"key", key}, {"action", "tap"}})) return false;
            framesLeft -= 1;
        }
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
