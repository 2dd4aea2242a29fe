/*
 * Checks that JSON catalogues written to a temporary directory load into the right record classes,
 * and that broken ones are refused with an exact message. The fixture puts three art objects into
 * the static Resources registry, and the records name that art by short paths which the loaders
 * look up there. A test hands its file straight to a LoadFromJson function, or registers it
 * through DataAssets so that a spin table or Resources::Load can reach it by key. Reasons for a
 * refusal come back in an error string or from DataAssets::LastError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/DataAssets.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "game/Scripts/Data/PlayerModelDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

constexpr const char* kArt[] = {"Sprites/T/Icon", "Textures/T/Skin", "Prefabs/T/Model"};

class CatalogueLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A key is a folder for the kind of asset followed by the short name used in the JSON, so
        // an Avatar of "T/Icon" is found as Sprites/T/Icon. The same name in a Texture field finds
        // nothing, which the TextureNamedAsSprite case relies on.
        Resources::Register("Sprites/T/Icon", std::make_shared<SpriteRef>(SpriteRef{"T/Icon", true}));
        Resources::Register("Textures/T/Skin", std::make_shared<TextureRef>(TextureRef{"T/Skin", true}));
        Resources::Register("Prefabs/T/Model",
                            std::make_shared<engine::Prefab>(engine::Prefab{"T/Model", {}}));
    }
    void TearDown() override
    {
        // The registry is static and outlives the fixture, so anything left in it would be found
        // by later tests.
        for (const char* path : kArt) Resources::Unregister(path);
        Resources::Unregister("Data/TListSkin");
    }

    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path file = dir.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it. An existing file of that name is truncated, so
        // writing a name twice replaces its content.
        std::ofstream(file) << text;
        return file;
    }

    tavrin::test::TempDir dir;
    tavrin::test::LogCapture log;
};

// Builds one complete skin record whose art names match what SetUp registers. Both arguments are
// pasted in unescaped: extra lands after the Texture value, so it has to start with its own comma.
std::string Skin(const std::string& id, const std::string& extra = "")
{
    return R"({"ID": ")" + id +
           R"(", "Type": "Skin", "UnlockType": "Unlock", "Price": 300, "NumWatch": 2, "Avatar": "T/Icon", )"
           R"("Texture": "T/Skin")" +
           extra + "}";
}

TEST_F(CatalogueLoaderTest, ReadsEachKindIntoItsOwnClass)
{
    const auto skins = ListShopDataTavrin::LoadFromJson(
        Write("ListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("Aang") + "," + Skin("Ember") + "]}"));
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(skins->datas.size(), 2u);
    // datas holds pointers to the base class, so the cast is what proves that the list's Type of
    // Skin produced a SkinDataTavrin object.
    const auto ember = std::dynamic_pointer_cast<SkinDataTavrin>(skins->datas[1]);
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(ember->ID, "Ember");
    EXPECT_EQ(ember->Price, 300);
    EXPECT_EQ(ember->NumWatch, 2);
    // Shared pointers compare by address: the record must hold the very object registered in
    // SetUp, not a copy with equal fields.
    EXPECT_EQ(ember->Texture, Resources::Load<TextureRef>("Textures/T/Skin"));
    EXPECT_EQ(ember->Avatar, Resources::Load<SpriteRef>("Sprites/T/Icon"));
    EXPECT_EQ(skins->Find("Ember"), skins->datas[1]);
    EXPECT_EQ(skins->Find("ember"), nullptr);  // ordinal comparison

    const auto pets = ListShopDataTavrin::LoadFromJson(Write("ListPet.json", R"({"Type": "Pet", "datas": [
        {"ID": "Pup", "Type": "Pet", "UnlockType": "Reward", "Price": 0, "NumWatch": 0, "Avatar": "T/Icon",
         "Model": "T/Model"}]})"));
    ASSERT_NE(pets, nullptr);
    const auto pup = std::dynamic_pointer_cast<PetDataTavrin>(pets->datas.at(0));
    ASSERT_NE(pup, nullptr);
    EXPECT_EQ(pup->UnlockType, UnlockType::Reward);
    EXPECT_EQ(pup->Model->name, "T/Model");

    // The Class field picks the object to build while the function still returns the base type,
    // hence the cast below. PlayerArmPrefab is there because the derived class requires it.
    const auto body =
        CharacterDataTavrin::LoadFromJson(Write("Reaper.json", R"({"Class": "PlayerModelDataTavrin",
        "DisplayName": "Reaper", "IsHuman": false, "IsPack": true, "FullBodyAvatar": "T/Icon",
        "DefaultAvatar": "T/Icon", "FullBodyPrefab": "T/Model", "ArmPrefab": "T/Model",
        "PlayerArmPrefab": "T/Model"})"));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PlayerModelDataTavrin>(body), nullptr);
    EXPECT_TRUE(body->IsPack);
    EXPECT_NE(body->ArmPrefab, nullptr);

    const auto weapons = ListWeaponDataTavrin::LoadFromJson(Write("Weapons.json", R"({"listWeapon": [
        {"DisplayName": "Bat", "IsMeele": true, "TimeUse": 10, "Avatar": "T/Icon", "ItemPrefab": "T/Model",
         "WeaponPrefab": "T/Model"}]})"));
    ASSERT_NE(weapons, nullptr);
    EXPECT_TRUE(weapons->listWeapon.at(0)->IsMeele);
    EXPECT_EQ(weapons->listWeapon.at(0)->TimeUse, 10);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(CatalogueLoaderTest, SpinSlotsShareTheListsRecords)
{
    // Has to come before the spin table is loaded, because the slot's List value TListSkin is
    // looked up as Data/TListSkin during that load.
    DataAssets::RegisterJson<ListShopDataTavrin>(
        "Data/TListSkin", Write("TListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("Nova") + "]}"));
    const auto table = SpinRewardDataTavrin::LoadFromJson(Write("Spin.json", R"({"ListReward": [
        {"Type": "Coin", "Percent": 700, "value": 100},
        {"Type": "Skin", "RewardData": {"List": "TListSkin", "ID": "Nova"}, "Percent": 0, "value": 300},
        {"Type": "Coin", "RewardData": null, "Percent": 300, "value": 50}]})"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->ListReward.size(), 3u);
    // The first slot leaves RewardData out and the third sets it to null; both forms are accepted
    // for a Coin slot.
    EXPECT_EQ(table->ListReward[0].RewardData, nullptr);
    EXPECT_EQ(table->ListReward[1].Type, RewardTypeTavrin::Skin);
    // Address comparison again: the slot points at the record inside the registered list, so
    // loading the list once more must give the same list object instead of parsing the file anew.
    EXPECT_EQ(table->ListReward[1].RewardData,
              Resources::Load<ListShopDataTavrin>("Data/TListSkin")->datas[0]);
    EXPECT_EQ(table->ListReward[2].Percent, 300);
}

struct BadFile {
    // Becomes the last part of the test's name, so googletest needs it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    const char* loader;  // "shop", "body", "weapons", "spin"
    // Owned strings, since several cases join their text at run time and a pointer into such a
    // temporary would dangle.
    std::string text;
    std::string message;  // after "<file>: "
};

class BadCatalogueTest : public CatalogueLoaderTest, public testing::WithParamInterface<BadFile> {};

// The loaders only report; whoever stops on the problem logs it, once.
TEST_P(BadCatalogueTest, IsRejectedWithAMessageNamingFileRecordAndField)
{
    const BadFile& bad = GetParam();
    // Registered for each case, though just the spin cases refer to it. SkinSlotUnknownId needs a
    // list that loads properly, so that the unknown ID is what gets reported.
    DataAssets::RegisterJson<ListShopDataTavrin>(
        "Data/TListSkin", Write("TListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("Nova") + "]}"));
    const fs::path file = Write("Bad.json", bad.text);
    std::string error;
    // Starts as true so that a loader name matching none of the branches fails the test at
    // EXPECT_FALSE instead of passing without loading anything.
    bool loaded = true;
    const std::string loader = bad.loader;
    if (loader == "shop") loaded = ListShopDataTavrin::LoadFromJson(file, &error) != nullptr;
    if (loader == "body") loaded = CharacterDataTavrin::LoadFromJson(file, &error) != nullptr;
    if (loader == "weapons") loaded = ListWeaponDataTavrin::LoadFromJson(file, &error) != nullptr;
    if (loader == "spin") loaded = SpinRewardDataTavrin::LoadFromJson(file, &error) != nullptr;
    EXPECT_FALSE(loaded);
    // Full equality, so path, record index, field and wording are all fixed, and a second problem
    // appended to the message would fail too.
    EXPECT_EQ(error, file.string() + ": " + bad.message);
    EXPECT_TRUE(log.errors().empty());
}

const std::string kBody =
    R"("DisplayName": "Boo", "IsHuman": false, "IsPack": false, "FullBodyAvatar": "T/Icon",
    "DefaultAvatar": "T/Icon", "FullBodyPrefab": "T/Model")";

INSTANTIATE_TEST_SUITE_P(
    Files, BadCatalogueTest,
    testing::Values(
        BadFile{"NotJson", "shop", R"({"Type": "Skin", "datas": [)" + Skin("A") + ",\n]}",
                "not valid JSON at line 2, column 1"},
        BadFile{"NotAnObject", "shop", "[1, 2]", "expected an object with Type and datas, got array"},
        BadFile{"MissingList", "shop", R"({"Type": "Skin"})", "datas: missing, expected a list of records"},
        BadFile{"UnknownKind", "shop", R"({"Type": "Hats", "datas": []})",
                R"(Type: expected "Hat", "Skin" or "Pet", got "Hats")"},
        BadFile{"MissingField", "shop",
                R"({"Type": "Skin", "datas": [{"ID": "A", "Type": "Skin", "UnlockType": "Unlock",)"
                R"( "NumWatch": 0}]})",
                "datas[0].Price: missing, expected an integer"},
        BadFile{"WrongType", "shop",
                R"({"Type": "Skin", "datas": [)" + Skin("A") + "," +
                    R"({"ID": "B", "Type": "Skin", "UnlockType": "Unlock", "Price": "300", "NumWatch": 0}]})",
                "datas[1].Price: expected an integer, got string"},
        BadFile{"NegativePrice", "shop",
                R"({"Type": "Skin", "datas": [{"ID": "B", "Type": "Skin", "UnlockType": "Unlock",)"
                R"( "Price": -5}]})",
                "datas[0].Price: expected a value >= 0, got -5"},
        BadFile{"UnknownSprite", "shop",
                R"({"Type": "Skin", "datas": [{"ID": "B", "Type": "Skin", "UnlockType": "Unlock", "Price": 1,
                    "NumWatch": 0, "Avatar": "T/Missing", "Texture": "T/Skin"}]})",
                R"(datas[0].Avatar: unknown sprite "T/Missing")"},
        BadFile{"TextureNamedAsSprite", "shop",
                R"({"Type": "Skin", "datas": [{"ID": "B", "Type": "Skin", "UnlockType": "Unlock", "Price": 1,
                    "NumWatch": 0, "Avatar": "T/Icon", "Texture": "T/Icon"}]})",
                R"(datas[0].Texture: unknown texture "T/Icon")"},
        BadFile{"RecordOfAnotherKind", "shop",
                R"({"Type": "Hat", "datas": [{"ID": "B", "Type": "Skin", "UnlockType": "Unlock"}]})",
                R"(datas[0].Type: expected "Hat" (the list's Type), got "Skin")"},
        BadFile{"DuplicateKeyLastWouldWin", "shop",
                R"({"Type": "Skin", "datas": [)" + Skin("A") + "]," + R"( "datas": []})",
                R"(duplicate key "datas")"},
        BadFile{"DuplicateFieldInARecord", "weapons",
                R"({"listWeapon": [{"DisplayName": "Bat", "IsMeele": true, "IsMeele": false}]})",
                R"(listWeapon[0]: duplicate key "IsMeele")"},
        BadFile{
            "HugeNameQuotedShort", "shop",
            R"({"Type": "Skin", "datas": [{"ID": "B", "Type": "Skin", "UnlockType": "Unlock", "Price": 1,
                    "NumWatch": 0, "Avatar": ")" +
                std::string(100000, 'n') + R"(", "Texture": "T/Skin"}]})",
            R"(datas[0].Avatar: unknown sprite ")" + std::string(40, 'n') + R"(..." (100000 characters))"},
        BadFile{"DuplicateId", "shop", R"({"Type": "Skin", "datas": [)" + Skin("A") + "," + Skin("A") + "]}",
                R"(datas[1].ID: "A" is already used by datas[0])"},
        BadFile{"BodyClassUnknown", "body", R"({"Class": "Ghost", )" + kBody + R"(, "ArmPrefab": "T/Model"})",
                R"(Class: expected "CharacterDataTavrin" or "PlayerModelDataTavrin", got "Ghost")"},
        BadFile{"BodyUnknownTemplate", "body",
                R"({"Class": "CharacterDataTavrin", )" + kBody + R"(, "ArmPrefab": "T/Arms"})",
                R"(ArmPrefab: unknown template "T/Arms")"},
        BadFile{"PlayerModelWithoutItsArms", "body",
                R"({"Class": "PlayerModelDataTavrin", )" + kBody + R"(, "ArmPrefab": "T/Model"})",
                "PlayerArmPrefab: missing, expected a non-empty string"},
        BadFile{"WeaponFlagAsText", "weapons",
                R"({"listWeapon": [{"DisplayName": "Bat", "IsMeele": "yes"}]})",
                "listWeapon[0].IsMeele: expected a boolean, got string"},
        BadFile{"SkinSlotWithoutCosmetic", "spin",
                R"({"ListReward": [{"Type": "Skin", "Percent": 0, "value": 1}]})",
                R"(ListReward[0].RewardData: missing, a Skin slot needs {"List", "ID"})"},
        BadFile{"SkinSlotUnknownId", "spin",
                R"({"ListReward": [{"Type": "Skin", "RewardData": {"List": "TListSkin", "ID": "Ninja"},
                    "Percent": 0, "value": 1}]})",
                R"(ListReward[0].RewardData.ID: no record "Ninja" in Data/TListSkin)"},
        BadFile{"SkinSlotUnknownList", "spin",
                R"({"ListReward": [{"Type": "Skin", "RewardData": {"List": "ListCape", "ID": "Nova"},
                    "Percent": 0, "value": 1}]})",
                R"(ListReward[0].RewardData.List: unknown cosmetic list "ListCape")"},
        BadFile{"CoinSlotWithCosmetic", "spin",
                R"({"ListReward": [{"Type": "Coin", "RewardData": {"List": "TListSkin", "ID": "Nova"},
                    "Percent": 10, "value": 1}]})",
                "ListReward[0].RewardData: expected nothing (a Coin slot gives no cosmetic), got object"},
        BadFile{"CoinSlotFractionalWeight", "spin",
                R"({"ListReward": [{"Type": "Coin", "Percent": 2.5, "value": 1}]})",
                "ListReward[0].Percent: expected an integer, got floating-point number"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A slot pointing at a list that failed to load is not the slot's fault: the message is the list's.
TEST_F(CatalogueLoaderTest, SpinSlotOnABrokenListReportsTheListsOwnProblem)
{
    // The extra text gives the record two Price keys, 300 and 1. The syntax is valid JSON, so it
    // is the duplicate check that refuses the list, while the slot's own List and ID are correct.
    const fs::path list =
        Write("TListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("Nova", R"(, "Price": 1)") + "]}");
    DataAssets::RegisterJson<ListShopDataTavrin>("Data/TListSkin", list);
    std::string error;
    EXPECT_EQ(SpinRewardDataTavrin::LoadFromJson(Write("Spin.json", R"({"ListReward": [
        {"Type": "Skin", "RewardData": {"List": "TListSkin", "ID": "Nova"}, "Percent": 0, "value": 300}]})"),
                                                 &error),
              nullptr);
    // The path is that of TListSkin.json and no ListReward[0] appears, so the list's message
    // reaches the caller unchanged.
    EXPECT_EQ(error, list.string() + R"(: datas[0]: duplicate key "Price")");
}

TEST_F(CatalogueLoaderTest, UnreadableFileIsRejectedLikeABrokenOne)
{
    const fs::path folder = dir.path() / "ListSkin.json";
    fs::create_directory(folder);
    std::string error;
    EXPECT_EQ(ListShopDataTavrin::LoadFromJson(folder, &error), nullptr);
    EXPECT_EQ(error, folder.string() + ": cannot read the file: it is a directory");
}

TEST_F(CatalogueLoaderTest, RegisteredAssetKeepsTheReasonItIsMissing)
{
    // The stray comma after the record makes the closing bracket the unexpected character. The
    // opening text is 27 characters and Skin("A") is 121, so the comma is column 149 and the
    // bracket column 150. Changing the text of Skin moves this number.
    const fs::path file = Write("TListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("A") + ",]}");
    DataAssets::RegisterJson<ListShopDataTavrin>("Data/TListSkin", file);
    EXPECT_EQ(Resources::Load<ListShopDataTavrin>("Data/TListSkin"), nullptr);
    EXPECT_EQ(DataAssets::LastError("Data/TListSkin"),
              file.string() + ": not valid JSON at line 1, column 150");
    EXPECT_TRUE(log.errors().empty()) << "kept for whoever stops on it, not logged";
    // Fixed on disk and registered again: the reason goes with it.
    Write("TListSkin.json", R"({"Type": "Skin", "datas": [)" + Skin("A") + "]}");
    // The file at this path has just been overwritten, and after registering again the next Load
    // must reflect the new content.
    DataAssets::RegisterJson<ListShopDataTavrin>("Data/TListSkin", file);
    EXPECT_NE(Resources::Load<ListShopDataTavrin>("Data/TListSkin"), nullptr);
    EXPECT_EQ(DataAssets::LastError("Data/TListSkin"), "");
}

}  // namespace
