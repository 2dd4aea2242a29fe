#pragma once

#include <memory>

class ListWeaponDataTavrin;
class PlayerTavrin;
namespace engine {
class World;
}

namespace content {

// Builds the player in the main scene:
//   Player            PlayerTavrin on the hider layer, tagged "Attackable", with its capsule
//                     collider, navigation agent, PlayerMoverTavrin and PlayerRotatorTavrin (the root
//                     turns for the yaw and gives the walking directions)
//     Head            at eye height: pitches for the aim
//       ArmParent     the first-person arms (their eye point lands on Head)
//     FullBodyParent  the body seen on the role screens and in the victory pose
//   PlayerPet         the player's own pet follower
// The hider's three looks (melee arms, bow arms, pack arms) are records built here; the development
// weapon is the first ranged weapon of the list.
PlayerTavrin& BuildPlayer(engine::World& world, const std::shared_ptr<ListWeaponDataTavrin>& weapons);

}  // namespace content
