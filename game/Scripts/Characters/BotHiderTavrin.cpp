/*
 * Gives a human hider its speed and look, and steers it away from the nearest seeker. In an escape
 * step BuildCandidates turns a fan of directions into points through EscapePoint,
 * ChooseBestCandidate measures the seeker's walking path to each, and the winner goes to the
 * mover. The two share the candidates list: the first refills it and the second drains it, so they
 * must run in that order. The other overrides run the BotTavrin version before adding the hider's
 * own part.
 */
#include "game/Scripts/Characters/BotHiderTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"
#include "game/Scripts/Data/TextureRef.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LevelData.h"

namespace {

engine::Vector3 NormalizedOrZero(engine::Vector3 v)
{
    const float length = glm::length(v);
    // A near-zero vector has no usable direction and dividing by its length would blow up, so it
    // gives zero instead.
    return length > 0.00001f ? v / length : engine::Vector3(0.f);
}

}  // namespace

void BotHiderTavrin::SetUp()
{
    BotTavrin::SetUp();
    SetData(modelData);
}

void BotHiderTavrin::SetData(std::shared_ptr<CharacterDataTavrin> data)
{
    BotTavrin::SetData(data);
    // The base has already taken the data; speed, skin and hat are for human bodies only.
    if (!data || !data->IsHuman) return;
    const GameCharactersControllerTavrin* roster = GameCharactersControllerTavrin::Ins();
    // Without a roster this is false and the bot gets SPEED_WITH_SEEKER_PLAYER.
    const bool playerIsHider = roster && roster->PlayerTeam() == Team::Hider;
    if (BotMoverTavrin* legs = Mover())
        legs->UpdateMoveSpeed(playerIsHider ? SPEED_WITH_HIDER_PLAYER : SPEED_WITH_SEEKER_PLAYER);

    CharacterFullBodyModelTavrin* body = CurrentFullBodyModel();
    const DataManagerTavrin* store = DataManagerTavrin::Ins();
    std::shared_ptr<SkinDataTavrin> skin = store ? store->GetRandomSkinData() : nullptr;
    if (body && body->MainRenderer() && skin && skin->Texture)
        body->MainRenderer()->SetRendererMainTexture(skin->Texture->Pixels());
    // The integer range leaves out its upper end, so the draw is 0 to 99 and 80 of the 100 values
    // give a hat.
    const bool wearsHat = engine::Random::Range(0, 100) < HAT_PERCENT;
    std::shared_ptr<HatDataTavrin> hat = wearsHat && store ? store->GetRandomHatData() : nullptr;
    if (body) body->SetHat(hat.get());
}

void BotHiderTavrin::ResetAllState(engine::Vector3 startPosition)
{
    BotTavrin::ResetAllState(startPosition);
    // With no level being played the sight range keeps its earlier value.
    if (const LevelData* level = GamePlayControllerTavrin::PlayedLevelData())
        rangeToSeeNearestOpponent = level->SeekerRange;
}

void BotHiderTavrin::StartPlay()
{
    BotTavrin::StartPlay();
    isActiving = true;
}

void BotHiderTavrin::BeKilled(CharacterTavrin* agent)
{
    // A second blow must not run the death or the roster removal again.
    if (!IsAlive()) return;
    BotTavrin::BeKilled(agent);
    if (GameCharactersControllerTavrin* team = Roster()) team->RemoveCharacter(this, Team::Hider);
}

// --- the escape step ---

void BotHiderTavrin::OnNearesOpponentInRange()
{
    const CharacterTavrin* seeker = NearestOpponent();
    if (!seeker) return;
    OnChangeDestination();
    const engine::Vector3 seekerPosition = seeker->transform().position();
    BuildCandidates(seekerPosition);
    const engine::Vector3 best = ChooseBestCandidate(seekerPosition);
    if (BotMoverTavrin* legs = Mover()) legs->SetDestination(best);
}

engine::Vector3 BotHiderTavrin::EscapePoint(engine::Vector3 from, engine::Vector3 direction) const
{
    engine::NavMeshLocation start;
    engine::NavMesh::Locate(from, engine::NavMesh::AllAreas, start);
    return EscapePoint(start, from, direction);
}

engine::Vector3 BotHiderTavrin::EscapePoint(const engine::NavMeshLocation& start, engine::Vector3 from,
                                            engine::Vector3 direction) const
{
    // The direction is normalised, so the seeker's distance does not matter; a zero direction
    // makes the target the bot's own position.
    const engine::Vector3 target = from + NormalizedOrZero(direction) * rangeAvoid;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::Raycast(start, target, hit, engine::NavMesh::AllAreas)) return target;
    // Steps back from the mesh edge towards the bot: an edge met 4 units away with an offset of
    // 0.5 gives a point 3.5 units away.
    return hit.position + NormalizedOrZero(from - hit.position) * distanceOffsetNavmeshRaycast;
}

void BotHiderTavrin::BuildCandidates(engine::Vector3 seekerPosition)
{
    candidates.clear();
    const engine::Vector3 from = transform().position();
    const engine::Vector3 away = from - seekerPosition;
    // Every ray of the fan starts on the bot's polygon: found once.
    engine::NavMeshLocation start;
    engine::NavMesh::Locate(from, engine::NavMesh::AllAreas, start);
    candidates.push_back({EscapePoint(start, from, away)});
    // With numOfRay 4 the angles are 45, 90, 135 and 180, each to both sides, so the list holds 1
    // + 8 = 9 points. With 0 the loop is skipped, no division takes place, and only the
    // straight-away point remains.
    for (int i = 1; i <= numOfRay; ++i) {
        const float angle = (180.f / static_cast<float>(numOfRay)) * static_cast<float>(i);
        candidates.push_back({EscapePoint(start, from, engine::AngleAxis(-angle, engine::Vector3Up) * away)});
        candidates.push_back({EscapePoint(start, from, engine::AngleAxis(angle, engine::Vector3Up) * away)});
    }
}

engine::Vector3 BotHiderTavrin::ChooseBestCandidate(engine::Vector3 seekerPosition)
{
    engine::Vector3 best(0.f);
    // Starts below zero so that a candidate of length 0 can still win; otherwise, with no path to
    // any point, the bot would be sent to the world origin.
    float bestLength = -1.f;
    // Every path starts at the seeker: its polygon is found once.
    engine::NavMeshLocation seeker;
    engine::NavMesh::Locate(seekerPosition, engine::NavMesh::AllAreas, seeker);
    while (!candidates.empty()) {
        const size_t index =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        const engine::Vector3 candidate = candidates[index].Position;
        engine::NavMesh::CalculatePath(seeker, candidate, engine::NavMesh::AllAreas, path);
        const float length = engine::NavMesh::PathLength(path);
        // The strict comparison keeps the earlier of two equal lengths, so the random visiting
        // order is what decides ties.
        if (length > bestLength) {
            bestLength = length;
            best = candidate;
        }
        // Erasing the visited entry means each point is measured once and the loop ends; the
        // position was copied above, so best stays valid.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return best;
}
