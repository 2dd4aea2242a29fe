/*
 * Builds one character body from a JSON file. The Class field picks the concrete type, then a
 * single reader fills the fields and keeps any failure until the end, so a caller gets either a
 * complete body or null.
 */
#include "game/Scripts/Data/CharacterDataTavrin.h"

#include <optional>
#include <string_view>

#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/PlayerModelDataTavrin.h"

namespace {

enum class BodyClass { Character, PlayerModel };

std::optional<BodyClass> BodyClassFromString(std::string_view text)
{
    // The match is exact, letter case included; any other text gives nullopt, which marks the
    // field as invalid.
    if (text == "CharacterDataTavrin") return BodyClass::Character;
    if (text == "PlayerModelDataTavrin") return BodyClass::PlayerModel;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<CharacterDataTavrin> CharacterDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                       std::string* error)
{
    const auto root = DataRecordReader::ParseObjectFile(file, "an object", error);
    if (!root) return nullptr;
    DataRecordReader reader(*root, "");
    BodyClass kind = BodyClass::Character;
    reader.Enum("Class", kind, BodyClassFromString, "\"CharacterDataTavrin\" or \"PlayerModelDataTavrin\"");
    std::shared_ptr<CharacterDataTavrin> data;
    PlayerModelDataTavrin* playerModel = nullptr;
    if (kind == BodyClass::PlayerModel) {
        auto model = std::make_shared<PlayerModelDataTavrin>();
        // Ownership moves into the base-typed pointer on the next line, so this raw pointer keeps
        // the derived type reachable. It stays null for a plain character, which is what the later
        // test relies on.
        playerModel = model.get();
        data = std::move(model);
    } else {
        data = std::make_shared<CharacterDataTavrin>();
    }
    reader.String("DisplayName", data->DisplayName);
    reader.Bool("IsHuman", data->IsHuman);
    reader.Bool("IsPack", data->IsPack);
    reader.Sprite("FullBodyAvatar", data->FullBodyAvatar);
    reader.Sprite("DefaultAvatar", data->DefaultAvatar);
    reader.Template("FullBodyPrefab", data->FullBodyPrefab);
    reader.Template("ArmPrefab", data->ArmPrefab);
    if (playerModel != nullptr) reader.Template("PlayerArmPrefab", playerModel->ArmPrefab);
    // The reads above are not checked one by one; this is the single point where a bad field
    // discards the half-filled object.
    if (reader.ReportFailure(file, error)) return nullptr;
    return data;
}
