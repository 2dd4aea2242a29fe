/*
 * Fills, searches and empties the two team lists of a match. Placing a match recycles the former
 * bots and pets, spawns new ones from the pool and rebuilds activingHiders and activingSeekers,
 * which the player joins later through AddPlayer. Those two lists drive the target search, the
 * removals and the end of the match, while the created lists keep killed bots as well, so the next
 * placement can hand them back. CreateCharacters has to run before AddPlayer, because it clears
 * the player's entry along with the rest.
 */
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/BotTavrin.h"
#include "game/Scripts/Characters/PetTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LevelData.h"
#include "game/Scripts/Match/MapTavrin.h"

using DorskExtension::Common::PoolObjects;

// --- placing a match ---

void GameCharactersControllerTavrin::CreateCharacters(const MapTavrin& map, int numOfHider, int numOfSeeker)
{
    // Pets go back first, while the hiders they follow are still placed; the next step recycles
    // those.
    for (PetTavrin* pet : activingPets) pet->Recyle();
    // Emptied too, so the list does not grow by a match's pets every match.
    activingPets.clear();
    CreateCharacter(hiderPrefab, map.HiderAvailablePositions(), createdHiderBots, numOfHider);
    CreateCharacter(seekerPrefab, map.SeekerAvailablePositions(), createdSeekerBots, numOfSeeker);

    const DataManagerTavrin* store = DataManagerTavrin::Ins();
    // Without a store or a matching character the seeker keeps the look it was spawned with.
    for (BotTavrin* seeker : createdSeekerBots) {
        std::shared_ptr<CharacterDataTavrin> look = store ? store->GetRandomSeekerCharacterData() : nullptr;
        if (look) seeker->SetData(look);
    }
    // This also drops the player of the last match, who is listed again only by AddPlayer.
    activingSeekers.clear();
    activingHiders.clear();
    for (BotTavrin* hider : createdHiderBots) {
        activingHiders.push_back(hider);
        // The draw gives 0 to 100 and 0 to 79 pass, so 80 of 101 values bring a pet, about 79
        // percent.
        if (engine::Random::Range(0, 101) < PET_CHANCE)
            CreatePet(&hider->transform(), store ? store->GetRandomPetData() : nullptr);
    }
    for (BotTavrin* seeker : createdSeekerBots) activingSeekers.push_back(seeker);
}

void GameCharactersControllerTavrin::CreateCharacter(const engine::PrefabRef& prefab,
                                                     const std::vector<engine::Transform*>& availablePosition,
                                                     std::vector<BotTavrin*>& characters,
                                                     int32_t numOfCharacter)
{
    // The old bots leave before any early return below, so a count of 0 or a missing pool still
    // empties the team.
    for (BotTavrin* bot : characters) bot->Recyle();
    characters.clear();
    // A working copy, because drawn points are erased from it and the map's own list must stay
    // whole for the next match.
    workingPositions.assign(availablePosition.begin(), availablePosition.end());
    if (numOfCharacter <= 0) return;
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool || !prefab) {
        engine::Log::Error("GameCharactersControllerTavrin: no object pool or bot template to place bots");
        return;
    }
    const LevelData* level = GamePlayControllerTavrin::PlayedLevelData();
    const bool tutorial = level && level->IsTutorial;
    int created = 0;
    while (!workingPositions.empty()) {
        // The upper bound is exclusive: with 5 points left the index is 0 to 4. The loop condition
        // keeps the range from being empty.
        const size_t index =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(workingPositions.size())));
        const engine::Vector3 point = workingPositions[index]->position();
        // A drawn point leaves the copy, so two bots of one call cannot get the same entry.
        workingPositions.erase(workingPositions.begin() + static_cast<std::ptrdiff_t>(index));

        DorskExtension::Common::RecylableObject* spawned = pool->SpawnObject(prefab, point);
        auto* bot = spawned ? spawned->gameObject().GetComponent<BotTavrin>() : nullptr;
        // The same template would fail for every further point, so placing stops here. Bots
        // already placed stay in the list.
        if (!bot) {
            engine::Log::Error("GameCharactersControllerTavrin: template '" + prefab->name +
                               "' is not a bot");
            if (spawned) spawned->Recyle();
            return;
        }
        bot->transform().SetParent(&transform(), true);
        bot->SetRoster(this);
        bot->ResetAllState(point);
        // In a tutorial each bot counts as the last of its team from the start. Otherwise the flag
        // is cleared on the reused bot and RemoveCharacter sets it once a single member remains.
        bot->SetIsLastCharacterInTeam(tutorial);
        bot->SetCreateIndex(created);
        characters.push_back(bot);
        // Leaving here when the count is reached means the error below is met only when the points
        // ran out, even if the last point was just enough.
        if (++created == numOfCharacter) return;
    }
    engine::Log::Error("Not enough available position to create object");
}

PetTavrin* GameCharactersControllerTavrin::CreatePet(engine::Transform* followTarget,
                                                     std::shared_ptr<PetDataTavrin> data)
{
    PoolObjects* pool = PoolObjects::Ins();
    auto* pet = pool && petPrefab ? pool->SpawnObject<PetTavrin>(petPrefab, &transform()) : nullptr;
    if (!pet) {
        engine::Log::Error("GameCharactersControllerTavrin: no pet template to spawn");
        return nullptr;
    }
    pet->transform().SetParent(&transform(), true);
    pet->Setup(followTarget, std::move(data));
    // Listed so that the next CreateCharacters can recycle it.
    activingPets.push_back(pet);
    return pet;
}

// --- play ---

void GameCharactersControllerTavrin::AddPlayer(CharacterTavrin* character, Team team)
{
    if (!character) return;
    playerTeam = team;
    std::vector<CharacterTavrin*>& list = ListOf(team);
    // Taken before the append: after 5 bots with indexes 0 to 4 the player gets 5.
    character->SetCreateIndex(static_cast<int>(list.size()));
    list.push_back(character);
}

void GameCharactersControllerTavrin::CallAllCharacterToPlay()
{
    // The created lists hold bots only, so the player has to be started by the caller.
    for (BotTavrin* hider : createdHiderBots) hider->StartPlay();
    for (BotTavrin* seeker : createdSeekerBots) seeker->StartPlay();
}

void GameCharactersControllerTavrin::CheckAndSetNearestOpponent()
{
    // Leaves before the time is stored, so a skipped frame does not use up the interval.
    if (activingSeekers.empty() || activingHiders.empty()) return;
    const float now = static_cast<float>(engine::Time::time());
    // With the last search at 10.0 and a delay of 0.2, frames before 10.2 return; one at 10.25
    // searches and puts the next search at 10.45 or later.
    if (now < lastTimeChangeCharacterNearestTaget + timeDelayChangeCharacterNearestTaget) return;
    lastTimeChangeCharacterNearestTaget = now;
    for (CharacterTavrin* seeker : activingSeekers)
        if (CharacterTavrin* opponent = NearestVisible(activingHiders, seeker->transform().position()))
            seeker->SetNearestOpponent(opponent);
    for (CharacterTavrin* hider : activingHiders)
        if (CharacterTavrin* opponent = NearestVisible(activingSeekers, hider->transform().position()))
            hider->SetNearestOpponent(opponent);
}

CharacterTavrin* GameCharactersControllerTavrin::GetNearestOpponent(Team opponentTeam,
                                                                    const engine::Transform& currentTransform)
{
    return NearestVisible(ListOf(opponentTeam), currentTransform.position());
}

CharacterTavrin* GameCharactersControllerTavrin::NearestVisible(
    const std::vector<CharacterTavrin*>& characters, engine::Vector3 position)
{
    // The buffer is shared by all searches, so it is refilled each time and only a character
    // pointer is handed out, never the buffer.
    visibleScratch.clear();
    for (CharacterTavrin* character : characters)
        if (character->IsVisible()) visibleScratch.push_back(character);
    if (visibleScratch.empty()) return nullptr;
    CharacterTavrin* best = visibleScratch.front();
    float bestDistance = glm::length(best->transform().position() - position);
    for (CharacterTavrin* candidate : visibleScratch) {
        const float distance = glm::length(candidate->transform().position() - position);
        // Strictly less keeps the earlier entry on a tie: distances 4, 3, 3 give the second
        // character.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<CharacterTavrin*> GameCharactersControllerTavrin::GetVisibleCharacter(
    const std::vector<CharacterTavrin*>& characters) const
{
    // A new vector rather than the shared buffer, so the result survives later searches.
    std::vector<CharacterTavrin*> visible;
    for (CharacterTavrin* character : characters)
        if (character->IsVisible()) visible.push_back(character);
    return visible;
}

void GameCharactersControllerTavrin::RemoveCharacter(CharacterTavrin* character, Team team)
{
    if (!character) return;
    std::vector<CharacterTavrin*>& list = ListOf(team);
    // Entries are matched by id, not by pointer, here and in the second search.
    const int32_t id = character->GetID();
    auto it = std::find_if(list.begin(), list.end(), [id](CharacterTavrin* c) { return c->GetID() == id; });
    if (it == list.end()) return;
    OnRemoveCharacter.Invoke(character, team);
    // The handlers may have changed the list; find the entry again.
    it = std::find_if(list.begin(), list.end(), [id](CharacterTavrin* c) { return c->GetID() == id; });
    // A handler may already have removed the character; stopping here avoids a second round of the
    // checks below.
    if (it == list.end()) return;
    list.erase(it);
    // From two members to one the survivor is flagged; from one to none the other team wins.
    if (list.size() == 1) list.front()->SetIsLastCharacterInTeam(true);
    // Comes last, when the list is final, because the match answers it by calling FinishGame on
    // these same lists.
    if (list.empty()) OnTeamWin.Invoke(Opposite(team));
}

void GameCharactersControllerTavrin::FinishGame(Team winTeam)
{
    // Win and Lose must not add or remove members, since that would invalidate the running loop.
    for (CharacterTavrin* winner : ListOf(winTeam)) winner->Win();
    for (CharacterTavrin* loser : ListOf(Opposite(winTeam))) loser->Lose();
}

void GameCharactersControllerTavrin::Revive()
{
    for (CharacterTavrin* hider : activingHiders) hider->Revive();
    for (CharacterTavrin* seeker : activingSeekers) seeker->Revive();
}

const std::vector<CharacterTavrin*>& GameCharactersControllerTavrin::TeamList(Team team) const
{
    return team == Team::Seeker ? activingSeekers : activingHiders;
}

std::vector<CharacterTavrin*>& GameCharactersControllerTavrin::ListOf(Team team)
{
    // Every value other than Seeker selects the hiders, in TeamList as well.
    return team == Team::Seeker ? activingSeekers : activingHiders;
}
