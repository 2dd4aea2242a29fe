/*
 * Checks the game's content files from two sides. ShippedContentTest loads them through a data
 * manager in a headless world, waits for the load to finish, and then tests the records against
 * rules of balance and completeness, so a content edit can fail here without any code change.
 * BrokenContentTest copies the same files to a scratch folder, spoils one by text replacement, and
 * expects the load to stop with a message that leads to the mistake. Each broken case runs in the
 * order fresh copy, replace, load, so that one case can't affect the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/PlayerModelDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;

// The shipped catalogues, loaded the way the main scene loads them, on a fresh install.
class ShippedContentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The manager belongs to an object in the world, so this pointer is good for as long as
        // the fixture's world lives.
        data = &content::AddDataManager(world.Create("DataManager"));
        // The wait ends on success or on an error, so a failed load doesn't use up the whole
        // limit. The next check then prints the loader's own message, which says more than a
        // timeout would.
        ASSERT_TRUE(world.StepUntil([&] { return data->IsDataLoaded() || !data->LoadError().empty(); }, 120));
        ASSERT_EQ(data->LoadError(), "");
        ASSERT_TRUE(data->IsDataLoaded());
    }

    // Returns a reference into the manager's lists, so there is no null to hand back for a missing
    // kind. It throws instead, which the test framework reports as a failure of the calling test.
    const ListShopDataTavrin& ListOf(InventoryType type) const
    {
        for (const auto& list : data->shopDatas)
            if (list->Type == type) return *list;
        throw std::runtime_error("no list");
    }

    tavrin::test::HeadlessWorld world;
    DataManagerTavrin* data = nullptr;
};

TEST_F(ShippedContentTest, HoldsOneListPerKindWithTheRightClasses)
{
    std::map<InventoryType, int> lists;
    for (const auto& list : data->shopDatas) {
        ++lists[list->Type];
        for (const auto& record : list->datas) {
            EXPECT_EQ(record->Type, list->Type) << record->ID;
            ASSERT_NE(record->Avatar, nullptr) << record->ID;
            // Anything that is neither a skin nor a hat is tested as a pet here. A list of some
            // further kind is caught by the map comparison after the loop.
            const bool ofItsClass =
                list->Type == InventoryType::Skin  ? dynamic_cast<SkinDataTavrin*>(record.get()) != nullptr
                : list->Type == InventoryType::Hat ? dynamic_cast<HatDataTavrin*>(record.get()) != nullptr
                                                   : dynamic_cast<PetDataTavrin*>(record.get()) != nullptr;
            EXPECT_TRUE(ofItsClass) << record->ID;
        }
    }
    // Comparing the whole map catches three mistakes at once: a missing kind has no key, a kind
    // listed twice has the count 2, and an unexpected kind adds a key.
    EXPECT_EQ(lists, (std::map<InventoryType, int>{
                         {InventoryType::Hat, 1}, {InventoryType::Skin, 1}, {InventoryType::Pet, 1}}));
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(ShippedContentTest, CosmeticsAreWorthCollecting)
{
    const auto& skins = ListOf(InventoryType::Skin);
    const auto& hats = ListOf(InventoryType::Hat);
    const auto& pets = ListOf(InventoryType::Pet);
    EXPECT_GE(skins.datas.size(), 8u);
    EXPECT_GE(hats.datas.size(), 6u);
    EXPECT_GE(pets.datas.size(), 4u);

    // The default skin is worn from the start; no hat or pet shares its ID, so none is.
    ASSERT_NE(skins.Find(data->defaultSkinID), nullptr);
    EXPECT_EQ(data->defaultSkinID, "Aang");
    EXPECT_EQ(data->CurrentInventory(InventoryType::Skin), skins.Find("Aang"));
    EXPECT_EQ(data->CurrentInventory(InventoryType::Hat), nullptr);
    EXPECT_EQ(data->CurrentInventory(InventoryType::Pet), nullptr);

    // Each kind mixes coin prices and advertisement counts, and some of each can only be won.
    for (const ListShopDataTavrin* list : {&skins, &hats, &pets}) {
        // Sets drop repeats, so their sizes count distinct values: prices of 500, 500 and 800 give
        // 2 and would fail the check for at least 3.
        std::set<int> prices, watches;
        int rewards = 0;
        for (const auto& record : list->datas) {
            // Records that can only be won are counted and skip the price checks. The default skin
            // skips them too, since it is owned from the start and needs no price.
            if (record->UnlockType == UnlockType::Reward) {
                ++rewards;
            } else if (record->ID != "Aang") {
                EXPECT_GT(record->Price, 0) << record->ID;
                EXPECT_GT(record->NumWatch, 0) << record->ID;
                prices.insert(record->Price);
                watches.insert(record->NumWatch);
            }
        }
        EXPECT_GE(prices.size(), 3u) << ToString(list->Type);
        EXPECT_GE(watches.size(), 2u) << ToString(list->Type);
        EXPECT_GE(rewards, 1) << ToString(list->Type);
    }

    // The prize board's best prize needs three locked records in both lists it draws from.
    for (const ListShopDataTavrin* list : {&skins, &hats}) {
        // The count depends on the fresh install the fixture provides, because records unlocked in
        // a saved game would lower it. It includes every locked record, whether it is bought or
        // won.
        const auto locked = std::count_if(list->datas.begin(), list->datas.end(),
                                          [&](const auto& record) { return !record->IsUnlocked(); });
        EXPECT_GE(locked, 3) << ToString(list->Type);
    }
}

TEST_F(ShippedContentTest, SpinTableHasCoinSlotsThatAddUpAndAWinnableCosmetic)
{
    const auto table = engine::Resources::Load<SpinRewardDataTavrin>("Data/SpinRewardData");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->ListReward.size(), 6u);
    int coinWeight = 0;
    int coinSlots = 0;
    int wearableSlots = 0;
    for (const auto& slot : table->ListReward) {
        if (slot.Type == RewardTypeTavrin::Coin) {
            ++coinSlots;
            coinWeight += slot.Percent;
            EXPECT_GT(slot.value, 0);
        } else {
            // This stops the test at once, because the lines below read through the pointer.
            ASSERT_NE(slot.RewardData, nullptr);
            // The slot hands out the same record the shop shows.
            bool listed = false;
            // The comparison is by identity: a separate copy with the same ID doesn't count as
            // listed. Unlocking such a copy would leave the shop's own record locked.
            for (const auto& list : data->shopDatas)
                listed = listed || list->Find(slot.RewardData->ID) == slot.RewardData;
            EXPECT_TRUE(listed) << slot.RewardData->ID;
            EXPECT_EQ(slot.RewardData->UnlockType, UnlockType::Reward) << slot.RewardData->ID;
            EXPECT_GT(slot.value, 0) << "coins paid when already owned";
            // A hat doesn't count here, so a table whose cosmetics are all hats leaves this at 0
            // and fails the check below.
            if (slot.RewardData->Type != InventoryType::Hat) ++wearableSlots;
        }
    }
    EXPECT_GE(coinSlots, 1);
    EXPECT_GE(wearableSlots, 1);
    // Weights in thousandths of the 0..999 roll: all of it is shared out among the coin slots.
    EXPECT_EQ(coinWeight, 1000);
}

TEST_F(ShippedContentTest, SeekerBodiesAndHiderWeapons)
{
    ASSERT_GE(data->ghostCharacterDatas.size(), 3u);
    for (const auto& body : data->ghostCharacterDatas) {
        EXPECT_FALSE(body->IsHuman) << body->DisplayName;
        EXPECT_NE(body->FullBodyAvatar, nullptr);
        EXPECT_NE(body->DefaultAvatar, nullptr);
        EXPECT_NE(body->FullBodyPrefab, nullptr);
        EXPECT_NE(body->ArmPrefab, nullptr);
        const auto model = std::dynamic_pointer_cast<PlayerModelDataTavrin>(body);
        EXPECT_TRUE(model == nullptr || model->ArmPrefab != nullptr) << body->DisplayName;
    }
    ASSERT_NE(data->listWeaponData, nullptr);
    int melee = 0, ranged = 0;
    // The conditional below selects one of the two counters itself, not its value, so the += 1
    // changes the matching variable.
    for (const auto& weapon : data->listWeaponData->listWeapon) {
        (weapon->IsMeele ? melee : ranged) += 1;
        EXPECT_GT(weapon->TimeUse, 0) << weapon->DisplayName;
        EXPECT_NE(weapon->Avatar, nullptr);
        EXPECT_NE(weapon->ItemPrefab, nullptr);
        EXPECT_NE(weapon->WeaponPrefab, nullptr);
    }
    EXPECT_GE(melee, 2);
    EXPECT_GE(ranged, 1);
}

TEST_F(ShippedContentTest, LevelsStartWithTutorialsAndGetHarder)
{
    ASSERT_NE(data->levelDatas, nullptr);
    const auto& levels = data->levelDatas->Datas;
    ASSERT_GE(levels.size(), 12u);
    // One tutorial per role, first.
    ASSERT_TRUE(levels[0].IsTutorial && levels[1].IsTutorial);
    EXPECT_NE(levels[0].PlayerTeam, levels[1].PlayerTeam);
    // The scan starts after the two tutorials, which are exempt from the rules on team sizes and
    // rising difficulty.
    for (std::size_t i = 2; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_FALSE(levels[i].IsTutorial);
        EXPECT_GE(levels[i].NumOfSeeker, 1);
        EXPECT_GE(levels[i].NumOfHider, 1);
        // Level 2 has a tutorial before it, so the comparison with the previous level starts at
        // level 3.
        if (i > 2) {
            const auto& before = levels[i - 1];
            EXPECT_GE(levels[i].NumOfSeeker + levels[i].NumOfHider,
                      before.NumOfSeeker + before.NumOfHider + 0);
            EXPECT_GE(levels[i].NumOfSeeker, before.NumOfSeeker);
            EXPECT_GE(levels[i].NumOfHider, before.NumOfHider);
            // A seeker's round is no longer than the level before's unless there are more hiders to
            // catch; a hider must last no less long unless one more seeker hunts them.
            if (levels[i].NumOfHider == before.NumOfHider)
                EXPECT_LE(levels[i].TimePlayWithSeeker, before.TimePlayWithSeeker);
            // With the same number of seekers the hider's time may not drop. From 1 seeker and 90
            // seconds to 2 seekers and 60 seconds is accepted, because the team size changed and
            // this check is skipped.
            if (levels[i].NumOfSeeker == before.NumOfSeeker)
                EXPECT_GE(levels[i].TimePlayWithHider, before.TimePlayWithHider);
        }
    }
    const auto& first = levels[2];
    const auto& last = levels.back();
    EXPECT_GT(last.NumOfSeeker + last.NumOfHider, first.NumOfSeeker + first.NumOfHider);
    // Over the whole run a seeker has less time per hider, and a hider more seeker-seconds to survive.
    EXPECT_LT(last.TimePlayWithSeeker * first.NumOfHider, first.TimePlayWithSeeker * last.NumOfHider);
    // Here the product is the measure itself: 60 seconds under 2 seekers is 120 seeker-seconds,
    // more than 90 seconds under 1.
    EXPECT_GT(last.TimePlayWithHider * last.NumOfSeeker, first.TimePlayWithHider * first.NumOfSeeker);
    // Unlike the loop above, this one covers the tutorials as well.
    for (const auto& level : levels) {
        SCOPED_TRACE(level.SceneName);
        EXPECT_GT(level.TimePlayWithSeeker, 30);
        EXPECT_GT(level.TimePlayWithHider, 30);
        // Bots that notice from across the map would leave one role no chance: a seeker could never
        // close in, a hider could never stay hidden.
        EXPECT_GT(level.SeekerRange, 2.f);
        EXPECT_LE(level.SeekerRange, 10.f);
        EXPECT_GT(level.HiderRange, 2.f);
        EXPECT_LE(level.HiderRange, 10.f);
    }
}

TEST_F(ShippedContentTest, EveryLevelSceneExistsAndBuildsItsRoot)
{
    for (const auto& level : data->levelDatas->Datas) {
        EXPECT_TRUE(engine::SceneManager::IsSceneRegistered(level.SceneName)) << level.SceneName;
        // A level's scene has to be in the content's own name list as well as registered with the
        // scene manager. The calls must return the same container, since iterators from different
        // ones can't be compared.
        EXPECT_NE(
            std::find(content::LevelSceneNames().begin(), content::LevelSceneNames().end(), level.SceneName),
            content::LevelSceneNames().end());
    }
    // The current level is the one that is really loaded; the others are checked by name. Its root
    // object is expected to carry the scene's name.
    const std::string first = data->CurrentLevelData()->SceneName;
    auto load = engine::SceneManager::LoadSceneAsync(first);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return load->isDone(); }, 10));
    EXPECT_NE(world.Find(first), nullptr);
}

// Copies the shipped content to a scratch folder so one file can be spoiled.
class BrokenContentTest : public testing::Test {
protected:
    void FreshCopy()
    {
        // The old copy has to go first: it still holds the previous case's damage, and fs::copy
        // without an overwrite option fails on files that already exist. On the first call there
        // is nothing to remove, which is not an error.
        fs::remove_all(dir.path() / "content");
        fs::copy(content::ContentDirectory(), dir.path() / "content", fs::copy_options::recursive);
    }
    // This runs even when an assertion ended the test body early, so a failing case doesn't leave
    // the scratch folder registered.
    void TearDown() override { content::RegisterDataCatalogues(); }  // later tests see the real content

    // Changes the first match and nothing else, so the position of that match decides which record
    // the expected message names. If the text isn't found, the assertion leaves this helper but
    // not the test; the file then stays intact and the caller's checks fail too.
    void Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        const fs::path path = dir.path() / "content" / file;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(path) << text;
    }

    // The error that stopped the load; the log must hold the expected text as well.
    std::string LoadError(const std::string& expected)
    {
        // Each call gets a new world, so the log holds the lines of this load alone. The error is
        // returned by value because the manager goes away with the world.
        tavrin::test::HeadlessWorld world;
        auto& data = content::AddDataManager(world.Create("DataManager"), dir.path() / "content");
        world.StepUntil([&] { return data.IsDataLoaded() || !data.LoadError().empty(); }, 120);
        EXPECT_FALSE(data.IsDataLoaded());
        const auto& errors = world.log().errors();
        EXPECT_EQ(
            std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
            1)
            << "the log names the file and field too, once";
        return data.LoadError();
    }

    tavrin::test::TempDir dir;
};

TEST_F(BrokenContentTest, EachBadFileStopsLoadingNamingFileRecordAndField)
{
    // The message is searched for as a substring in both the returned error and the log, so a case
    // may leave out the leading folders of the path.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Each index in a message follows from the first match of its text: the first price of 500 in
    // the skin list belongs to the third record, hence datas[2].
    const Case cases[] = {
        {"Data/ListSkin.json", "\"Price\": 500", "\"Price\": \"500\"",
         "Data/ListSkin.json: datas[2].Price: expected an integer, got string"},
        {"Data/ListHat.json", "\"Avatar\": \"Hats/Cap\"", "\"Avatar\": \"Hats/Kap\"",
         "Data/ListHat.json: datas[1].Avatar: unknown sprite \"Hats/Kap\""},
        {"Data/ModelData/Ghost/GhostPumpkin.json", "\"IsPack\": false,", "",
         "GhostPumpkin.json: IsPack: missing, expected a boolean"},
        {"Data/ListWeaponData.json", "\"TimeUse\": 12", "\"TimeUse\": 12.5",
         "ListWeaponData.json: listWeapon[1].TimeUse: expected an integer, got floating-point number"},
        {"levels/ListLevelData.json", "\"Map_School\"", "\"Map_Skool\"",
         "ListLevelData.json: Datas[4].SceneName: unknown scene \"Map_Skool\""},
        {"Data/ListPet.json", "\"datas\": [", "\"datas\": [,", "Data/ListPet.json: not valid JSON at line 3"},
        {"Data/DataManager.json", "\"ListPet\"", "\"ListPets\"", "ListPets.json: cannot open the file"},
        {"Data/DataManager.json", "\"ListWeaponData\"", "\"../../../weapons\"",
         "DataManager.json: listWeaponData: expected a resource name (letters, digits, _ and -, at most 64), "
         "got "
         "\"../../../weapons\""},
        {"Data/DataManager.json", "\"isHack\": false,", "\"isHack\": false, \"isHack\": true,",
         "DataManager.json: duplicate key \"isHack\""},
        {"Data/ListHat.json", "\"Price\"", "\"Price\": 1, \"Price\"",
         "ListHat.json: datas[0]: duplicate key \"Price\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FreshCopy();
        Replace(c.file, c.from, c.to);
        const std::string error = LoadError(c.message);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
