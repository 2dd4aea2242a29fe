#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "game/Scripts/Match/Team.h"

namespace engine {
class Transform;
}
class BotTavrin;
class CharacterTavrin;
class MapTavrin;
class PetDataTavrin;
class PetTavrin;

// The roster of a match: every character taking part, one list per team. It places the bots of both
// teams on the map's spawn points (hider bots get pets), takes the player into its team, starts the
// bots, hands each character its nearest visible opponent at a fixed interval, removes killed
// characters, and reports the winner when a team is emptied. Bots and pets live under its object.
//
// A match with it:
//   CreateCharacters(map, hiders, seekers)  the previous match's bots and pets go back to the pool
//   AddPlayer(player, team)                 at the start of play
//   CallAllCharacterToPlay()
//   CheckAndSetNearestOpponent()            every frame while playing (throttled by game time)
//   RemoveCharacter(...)                    from the bots' deaths; may raise OnTeamWin
//   FinishGame(winner) / Revive()           from the match
// The lists stay as they are after the end of a match: FinishGame and Revive act on whoever is listed.
class GameCharactersControllerTavrin final
    : public DorskExtension::Common::Singleton<GameCharactersControllerTavrin> {
public:
    // Chances in 101 (a draw of 0..100) that a hider bot gets a pet.
    static constexpr int PET_CHANCE = 80;

    // Places numOfHider hider bots and numOfSeeker seeker bots on distinct random spawn points of the
    // map (as many as fit, with an error line when too few), gives each seeker bot a random seeker
    // character and most hider bots a pet, and lists them all.
    void CreateCharacters(const MapTavrin& map, int numOfHider, int numOfSeeker);
    // One team's bots: the old ones in `characters` go back to the pool; then up to numOfCharacter new
    // ones from `prefab`, each on its own point drawn at random from a copy of availablePosition.
    // Logs "Not enough available position to create object" when the points run out first.
    void CreateCharacter(const engine::PrefabRef& prefab,
                         const std::vector<engine::Transform*>& availablePosition,
                         std::vector<BotTavrin*>& characters, int32_t numOfCharacter);
    // A pet from petPrefab following followTarget, with data's model (none when data is null).
    PetTavrin* CreatePet(engine::Transform* followTarget, std::shared_ptr<PetDataTavrin> data);

    // Appends the player to its team's list (its CreateIndex is the list's length before) and
    // remembers its team.
    void AddPlayer(CharacterTavrin* character, Team team);
    // StartPlay on every created hider bot, then every created seeker bot.
    void CallAllCharacterToPlay();
    // At most once per timeDelayChangeCharacterNearestTaget seconds of game time, and only while both
    // teams have members: every seeker, then every hider, gets its nearest visible opponent. A
    // character with no visible opponent keeps the one it had.
    void CheckAndSetNearestOpponent();
    // The visible member of that team nearest (straight line, 3D) to currentTransform; the earlier one
    // in the list on a tie; null when none is visible.
    CharacterTavrin* GetNearestOpponent(Team opponentTeam, const engine::Transform& currentTransform);
    // The members whose IsVisible is true, in list order.
    std::vector<CharacterTavrin*> GetVisibleCharacter(const std::vector<CharacterTavrin*>& characters) const;
    // A killed character leaves its team: OnRemoveCharacter is raised first, a lone survivor becomes
    // the last of its team, and an emptied team makes the other one the winner (OnTeamWin). A
    // character that is not listed changes nothing.
    void RemoveCharacter(CharacterTavrin* character, Team team);
    // Win on everyone of winTeam's list, then Lose on everyone of the other list.
    void FinishGame(Team winTeam);
    // Revive on every listed hider, then every listed seeker.
    void Revive();

    const std::vector<CharacterTavrin*>& ActivingSeekers() const { return activingSeekers; }
    const std::vector<CharacterTavrin*>& ActivingHiders() const { return activingHiders; }
    const std::vector<CharacterTavrin*>& TeamList(Team team) const;
    const std::vector<BotTavrin*>& CreatedSeekerBots() const { return createdSeekerBots; }
    const std::vector<BotTavrin*>& CreatedHiderBots() const { return createdHiderBots; }
    const std::vector<PetTavrin*>& ActivingPets() const { return activingPets; }
    // The player's team of the current (or last) match; hider bots pick their speed from it.
    Team PlayerTeam() const { return playerTeam; }
    void SetPlayerTeam(Team team) { playerTeam = team; }

    // Raised while a killed character is still listed, just before it leaves.
    static inline engine::Signal<CharacterTavrin*, Team> OnRemoveCharacter;
    // Raised with the winning team when a team is emptied; the match ends the match on it.
    engine::Signal<Team> OnTeamWin;

    // --- scene settings ---
    engine::PrefabRef hiderPrefab;                      // a BotHiderTavrin template
    engine::PrefabRef seekerPrefab;                     // a BotSeekerTavrin template
    engine::PrefabRef petPrefab;                        // a PetTavrin template
    float timeDelayChangeCharacterNearestTaget = 0.2f;  // seconds of game time

private:
    std::vector<CharacterTavrin*>& ListOf(Team team);
    // The nearest visible member of `characters` to position.
    CharacterTavrin* NearestVisible(const std::vector<CharacterTavrin*>& characters,
                                    engine::Vector3 position);

    std::vector<BotTavrin*> createdSeekerBots;
    std::vector<BotTavrin*> createdHiderBots;
    std::vector<CharacterTavrin*> activingSeekers;
    std::vector<CharacterTavrin*> activingHiders;
    std::vector<PetTavrin*> activingPets;
    float lastTimeChangeCharacterNearestTaget = 0.f;
    Team playerTeam = Team::Hider;
    std::vector<engine::Transform*> workingPositions;  // reused by CreateCharacter
    std::vector<CharacterTavrin*> visibleScratch;      // reused by every nearest-opponent search
};
