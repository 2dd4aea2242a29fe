#pragma once

#include <string>

#include "content/art/ArtTextures.h"
#include "engine/core/Prefab.h"

namespace content {

// Templates (prefab builders) of the character models and what they wear and hold, built on the
// generated art. Template names are the catalogue's, so the pool and the records agree:
//   Characters/Ghost<Style>/FullBody   CharacterFullBodyModelTavrin
//   Characters/Ghost<Style>/Arms (and Characters/GhostReaper/PlayerArms)  CharacterModelTavrin
//   Characters/Human/FullBody, Characters/Human/Arms   the hider bodies (skins and hats go on these)
//   Characters/Human/BowArms, Characters/Human/PackArms the player's arms with a bow and with two packs
//   Hats/<hat>                         a plain object tree with one renderer (hats are not pooled)
//   Pets/<pet>                         PetModelTavrin with its animator
//   Weapons/<weapon>/Model             a RecylableObject whose renderer has a ModelRendererTavrin
// Models carry on their root the animator (the content's controller when registered), its event relay
// and the animation controller; below it: "Body" (renderer + ModelRendererTavrin; "Body/HatParent" on
// top of the head), "WeaponPos" at the right hand, "FpsCFT" at the eyes and "FaceCFT" in front of the
// face. Renderers start on layer 0. The arms of the player carry what finds its targets: a cone
// attacker on the ghost and melee arms (on "Attacker", ahead of the eyes), a ranged attacker with its
// shoot point on the bow arms, and on the pack arms "PackLeft" and "PackRight", each a
// PackAnimationTavrin with its probe (a StraightWeaponTavrin on seekers and items, never hiders).
class CharacterTemplates {
public:
    static engine::PrefabRef GhostFullBody(GhostStyle style, std::string name);
    static engine::PrefabRef GhostArms(GhostStyle style, std::string name);
    static engine::PrefabRef HumanFullBody(std::string name = "Characters/Human/FullBody");
    static engine::PrefabRef HumanArms(std::string name = "Characters/Human/Arms");
    static engine::PrefabRef HumanBowArms(std::string name = "Characters/Human/BowArms");
    static engine::PrefabRef HumanPackArms(std::string name = "Characters/Human/PackArms");
    static engine::PrefabRef Hat(const std::string& hat);
    static engine::PrefabRef Pet(const std::string& pet);
    static engine::PrefabRef WeaponModel(const std::string& weapon);

    // Registers every template above under "Prefabs/<name>" (the records' template folder).
    static void RegisterTemplates();
};

}  // namespace content
