#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Scripts/Data/InventoryType.h"
#include "game/Scripts/Data/ShopDataTavrin.h"

// The cosmetics of one kind, in display order: the order of the shop's items and pages and of every
// candidate list the random pickers build.
class ListShopDataTavrin {
public:
    // The kind of every record in the list.
    InventoryType Type = InventoryType::Skin;
    // HatDataTavrin, SkinDataTavrin or PetDataTavrin records matching Type; never null entries.
    std::vector<std::shared_ptr<ShopDataTavrin>> datas;

    // The first record with exactly this ID, or null.
    std::shared_ptr<ShopDataTavrin> Find(std::string_view id) const;

    // Loads `{"Type": "Skin", "datas": [{"ID", "Type", "UnlockType", "Price", "NumWatch", "Avatar",
    // and "Texture" (skins) or "Model" (hats, pets)}, ...]}`. Every field is required and
    // type-checked; each record's Type must be the list's; IDs are unique in the list; asset names must
    // resolve. On a problem returns null and logs one error naming the file, the record and the field,
    //   "content/Data/ListSkin.json: datas[2].Price: expected an integer, got string"
    // also stored in *error when given.
    static std::shared_ptr<ListShopDataTavrin> LoadFromJson(const std::filesystem::path& file,
                                                            std::string* error = nullptr);
};
