#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/Scripts/Match/Team.h"

namespace engine {
class World;
}
class BoxTavrin;
class CharacterTavrin;
class PlayerTavrin;

namespace app {

class AutomationDriver;

// A simple player that plays through the automation driver, so only through what a person has: it
// reads the open screens and taps their buttons (the role it was given, or one drawn from its seed;
// through the result screens without a revive), and in play it pushes the joystick, drags on the aiming
// area to turn, and strikes with the pack keys. It knows what a person sees on the screen: the
// opponents in sight (visible, within kSightRange, nothing solid between), the boxes and pick-ups near it,
// and the map's walkable ground; out of sight it explores.
//
//   seeker: walks the shortest way to the nearest hider in sight and faces it (the catch is the
//           game's own), otherwise explores;
//   hider:  looks around often; flees the nearest seeker within kDangerRange along the walkable ground,
//           facing it, strikes one that comes within reach in front and vanishes from one closing in;
//           otherwise breaks boxes while it holds the packs and collects what is lying about, and
//           gives up on what its way does not reach.
//
// Every decision comes from its own random source seeded at construction, never from the game's.
class AutoplayPlayer {
public:
    AutoplayPlayer(AutomationDriver& driver, engine::World& world, uint64_t seed, std::optional<Team> role);

    // One decision and the few frames it takes (about a sixth of a second). False when the driver
    // refused to run frames (the game data failed to load).
    bool Act();

    // The role taken for the next match (drawn afresh after each one when none was given).
    Team nextRole() const { return nextRole_; }
    // After a match is recorded: the role for the next one.
    void MatchEnded();
    // Seconds of play since the last screen tap: long stretches without one mean the screens are stuck.
    double secondsSinceProgress() const { return secondsSinceProgress_; }

private:
    bool OnScreens();
    bool Play(PlayerTavrin& player);
    // Taps the first button whose name is in the list, in the list's order; false when none shows.
    bool TapFirst(const nlohmann::json& elements, const std::vector<std::string>& names);
    bool Run(const nlohmann::json& command);
    bool StepFrames(int frames);

    engine::Vector3 ChooseGoal(PlayerTavrin& player, const std::optional<engine::Vector3>& threat,
                               float distance);
    engine::Vector3 NextCorner(engine::Vector3 from, engine::Vector3 to);
    // Drags on the aiming area to turn by about `degrees` (learning the drag's gain as it goes).
    bool Turn(PlayerTavrin& player, float degrees);
    float Yaw(const PlayerTavrin& player) const;
    // Not broken, and not given up on this match.
    bool Worthwhile(const BoxTavrin& box) const;
    // Not near a place whose way ended short of it this match.
    bool Reachable(engine::Vector3 place) const;
    bool HandsFree() const;

    AutomationDriver& driver_;
    engine::World& world_;
    std::mt19937_64 random_;
    std::optional<Team> role_;
    Team nextRole_ = Team::Seeker;
    bool joystickHeld_ = false;
    engine::Vector2 joystickPush_{0.f};
    // Degrees of turn per pixel of horizontal drag, sign included; learnt from the first drags.
    float degreesPerPixel_ = 0.f;
    int calibrationTries_ = 0;
    std::optional<engine::Vector3> wanderGoal_;
    std::optional<engine::Vector3> fleeGoal_;
    // Where the nearest opponent was last seen on screen, and when (game time).
    std::optional<engine::Vector3> lastSeen_;
    double lastSeenAt_ = 0.0;
    std::optional<double> playStartedAt_;  // game time of this match's first decision in play
    std::vector<const BoxTavrin*> givenUpBoxes_;
    std::vector<engine::Vector3> unreachable_;
    const BoxTavrin* struckBox_ = nullptr;
    int blowsAtBox_ = 0;
    double secondsSinceProgress_ = 0.0;
    int decisions_ = 0;
};

}  // namespace app
