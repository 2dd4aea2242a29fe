#pragma once

#include <memory>
#include <vector>

#include "engine/navigation/NavMeshLocation.h"
#include "engine/navigation/NavMeshPath.h"
#include "game/Scripts/Characters/BotTavrin.h"

// The human bot of the hider team. It wanders until its nearest seeker is within sight; then, every
// frame while the seeker stays in sight, it looks for escape points on a fan around itself and runs
// to the one the seeker would have to walk farthest to reach.
//
// The fan: the straight-away direction, then for i = 1..numOfRay that direction turned by -180/numOfRay
// x i and +180/numOfRay x i degrees about the vertical (the last pair both point at the seeker). Each
// direction's escape point lies rangeAvoid away, or, when a navigation-mesh ray meets the mesh edge
// first, distanceOffsetNavmeshRaycast back from where it met it.
class BotHiderTavrin : public BotTavrin {
public:
    // Movement speed of hider bots while the player is a hider / the seeker.
    static constexpr float SPEED_WITH_HIDER_PLAYER = 10.f;
    static constexpr float SPEED_WITH_SEEKER_PLAYER = 8.f;
    // Percent chance of a hat.
    static constexpr int HAT_PERCENT = 80;

    struct DestinationInfor {
        engine::Vector3 Position{0.f};
    };

    // The bot's SetData; a human body also gets its speed (from the player's team now), a random skin
    // and, 80 times in 100, a random hat. Runs once per pooled bot, which keeps its look afterwards.
    void SetData(std::shared_ptr<CharacterDataTavrin> data) override;
    // The bot's reset; the sight range becomes the current level's SeekerRange.
    void ResetAllState(engine::Vector3 startPosition) override;
    // The bot's start, and active at once.
    void StartPlay() override;
    // The escape step.
    void OnNearesOpponentInRange() override;
    // If alive: the bot's death, then it leaves its roster's hiders, whoever struck.
    void BeKilled(CharacterTavrin* agent) override;

    // The candidates of the last escape step's fan, in fan order (two identical ones at the end).
    const std::vector<DestinationInfor>& Candidates() const { return candidates; }
    // The escape point for direction d from `from`: see the class comment.
    engine::Vector3 EscapePoint(engine::Vector3 from, engine::Vector3 direction) const;
    // Fills the fan of escape points around the bot, away from seekerPosition.
    void BuildCandidates(engine::Vector3 seekerPosition);
    // Visits the candidates in random order and keeps the first with the longest path from
    // seekerPosition (a candidate with no path counts 0). Empties the list.
    engine::Vector3 ChooseBestCandidate(engine::Vector3 seekerPosition);

    // --- template settings ---
    float rangeAvoid = 6.f;
    int numOfRay = 4;
    float distanceOffsetNavmeshRaycast = 0.5f;
    std::shared_ptr<CharacterDataTavrin> modelData;

protected:
    // The bot's creation step, then SetData(modelData).
    void SetUp() override;

private:
    // EscapePoint from a point already located on the mesh.
    engine::Vector3 EscapePoint(const engine::NavMeshLocation& start, engine::Vector3 from,
                                engine::Vector3 direction) const;

    std::vector<DestinationInfor> candidates;  // reused by every escape step
    engine::NavMeshPath path;                  // reused by every path length
};
