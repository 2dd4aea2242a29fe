#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/SpriteRef.h"

// One body of a seeker or a hider. Read-only once loaded.
class CharacterDataTavrin {
public:
    virtual ~CharacterDataTavrin() = default;

    // Shown on the role reveal when the player is a seeker.
    std::string DisplayName;
    // A hider body: the equipped skin texture and hat are put on it.
    bool IsHuman = false;
    // The arms are a pack: no weapon and no arm animation controller come from the arm model.
    bool IsPack = false;
    // Full-body picture on the seeker role reveal; never null once loaded.
    std::shared_ptr<SpriteRef> FullBodyAvatar;
    // Small avatar in the match status bar; never null once loaded.
    std::shared_ptr<SpriteRef> DefaultAvatar;
    // Third-person body model template (a CharacterModelTavrin once characters exist).
    engine::PrefabRef FullBodyPrefab;
    // First-person arm model template of the player.
    engine::PrefabRef ArmPrefab;

    // Loads one body: `{"Class": "CharacterDataTavrin" | "PlayerModelDataTavrin", "DisplayName",
    // "IsHuman", "IsPack", "FullBodyAvatar", "DefaultAvatar", "FullBodyPrefab", "ArmPrefab"}`, plus
    // "PlayerArmPrefab" for a PlayerModelDataTavrin. Every field is required and type-checked and asset
    // names must resolve. On a problem returns null and logs one error naming the file and the field,
    // also stored in *error when given.
    static std::shared_ptr<CharacterDataTavrin> LoadFromJson(const std::filesystem::path& file,
                                                             std::string* error = nullptr);
};
