#pragma once

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"

// A body record with an arm template of its own. Its ArmPrefab hides the inherited one; nothing reads
// it, and a record of this class serves wherever a CharacterDataTavrin is expected (a seeker body).
class PlayerModelDataTavrin : public CharacterDataTavrin {
public:
    engine::PrefabRef ArmPrefab;
};
