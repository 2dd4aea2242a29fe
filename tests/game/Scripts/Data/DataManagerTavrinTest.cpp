/*
 * Exercises DataManagerTavrin, the store of player progress, over small catalogues kept in memory.
 * The fixture registers hats, skins, pets and two bodies in Resources, Make configures a component
 * in a headless world, and Loaded steps that world until the manager's loading routine has taken
 * them in. Tests then change values through the manager and compare them with the PlayerPrefs keys
 * and the events raised. The manager holds the same list and record objects as the fixture, so
 * tests compare pointers and can change a list after loading. The last group spoils the
 * configuration and expects loading to stop with one error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/DateTime.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "game/Scripts/Data/PlayerModelDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::PlayerPrefs;
using engine::Resources;

// T sets the concrete class, which matters because GetRandomPetData returns null for a record of
// another class. The sprite takes its name from data->ID, since id has been moved from by then.
template <class T>
std::shared_ptr<ShopDataTavrin> Record(std::string id, int numWatch = 0,
                                       UnlockType unlock = UnlockType::Unlock)
{
    auto data = std::make_shared<T>();
    data->ID = std::move(id);
    data->UnlockType = unlock;
    data->NumWatch = numWatch;
    data->Avatar = std::make_shared<SpriteRef>(SpriteRef{data->ID, true});
    return data;
}

std::shared_ptr<ListShopDataTavrin> List(InventoryType type,
                                         std::vector<std::shared_ptr<ShopDataTavrin>> datas)
{
    auto list = std::make_shared<ListShopDataTavrin>();
    list->Type = type;
    list->datas = std::move(datas);
    return list;
}

// Levels(5) gives scenes Map0 to Map4 with 1 to 5 hiders, so the valid indexes are 0 to 4.
std::shared_ptr<ListLevelDataTavrin> Levels(int count)
{
    auto levels = std::make_shared<ListLevelDataTavrin>();
    for (int i = 0; i < count; ++i) {
        LevelData level;
        level.SceneName = "Map" + std::to_string(i);
        level.NumOfHider = i + 1;
        levels->Datas.push_back(level);
    }
    return levels;
}

// A data store over catalogues registered in Resources under test names, loaded by its own routine.
class DataManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Order matters: the best-prize tests count locked records from the front, which makes
        // Crown the hat prize and Nova the skin prize. Aang comes first and is the skin owned from
        // the start.
        hats = List(InventoryType::Hat, {Record<HatDataTavrin>("Cap"), Record<HatDataTavrin>("Star"),
                                         Record<HatDataTavrin>("Crown")});
        skins = List(InventoryType::Skin, {Record<SkinDataTavrin>("Aang"), Record<SkinDataTavrin>("Ember", 2),
                                           Record<SkinDataTavrin>("Frost"), Record<SkinDataTavrin>("Nova")});
        // Star is also the ID of a hat, which the test on shared IDs uses to check that the stored
        // keys include the kind.
        pets = List(InventoryType::Pet, {Record<PetDataTavrin>("Star", 3), Record<PetDataTavrin>("Pup")});
        Resources::Register("Data/TestHats", hats);
        Resources::Register("Data/TestSkins", skins);
        Resources::Register("Data/TestPets", pets);
        auto ghost = std::make_shared<CharacterDataTavrin>();
        ghost->DisplayName = "Boo";
        auto reaper = std::make_shared<PlayerModelDataTavrin>();
        reaper->DisplayName = "Reaper";
        // The base class is given explicitly so that both bodies are registered under the type
        // that loading asks for, although reaper is a derived object.
        Resources::Register<CharacterDataTavrin>("Data/ModelData/Ghost/TestBoo", ghost);
        Resources::Register<CharacterDataTavrin>("Data/ModelData/Ghost/TestReaper", reaper);
    }

    void TearDown() override
    {
        for (const char* path :
             {"Data/TestHats", "Data/TestSkins", "Data/TestPets", "Data/ModelData/Ghost/TestBoo",
              "Data/ModelData/Ghost/TestReaper", "Data/TestWrong", "Data/ModelData/Ghost/TestWrong"})
            Resources::Unregister(path);
    }

    // Configured as the scene would be, before it starts.
    DataManagerTavrin& Make(bool isHack = false)
    {
        // Loading runs while the world is stepped, so fields set here, or by a test straight after
        // Make, are in place before the manager's routine reads them.
        auto& manager = world.Create("DataManager").AddComponent<DataManagerTavrin>();
        manager.isHack = isHack;
        manager.defaultCoin = 500;
        manager.listGhostModelDataResourcesName = {"TestBoo", "TestReaper"};
        manager.shopDatasResourcesName = {"TestHats", "TestSkins", "TestPets"};
        manager.levelDatas = Levels(5);
        return manager;
    }

    DataManagerTavrin& Loaded(bool isHack = false)
    {
        auto& manager = Make(isHack);
        // EXPECT rather than ASSERT, because the fatal macros return void and cannot be used in a
        // function with a result. If loading does not end within the limit of 60, the test is
        // marked failed but still goes on with the unloaded manager.
        EXPECT_TRUE(world.StepUntil([&] { return manager.IsDataLoaded(); }, 60));
        return manager;
    }

    tavrin::test::HeadlessWorld world;
    std::shared_ptr<ListShopDataTavrin> hats, skins, pets;
};

TEST_F(DataManagerTest, FreshInstallDefaults)
{
    auto& data = Loaded();
    EXPECT_EQ(data.Coin(), 500);
    EXPECT_EQ(data.Key(), 0);
    EXPECT_EQ(data.MoveSpeedLevel(), 0);
    EXPECT_EQ(data.AttackSpeedLevel(), 0);
    EXPECT_EQ(data.CurrentLevel(), 0);
    EXPECT_EQ(data.CurrentLevelData(), &data.levelDatas->Datas[0]);
    EXPECT_EQ(data.SpinCount(), 0);
    EXPECT_TRUE(data.CanVibrate());
    EXPECT_EQ(data.SkinRewardProgress(), 0);
    EXPECT_FALSE(data.CanShowFull());
    EXPECT_LT(data.TimeSpinLeft(), 0);
    EXPECT_EQ(data.CurrentSkinRewardData(), nullptr);
    EXPECT_EQ(data.TimeSpineFree(), DateTime());
    for (const InventoryType type : kAllInventoryTypes)
        EXPECT_EQ(DataManagerTavrin::SelectedEquipmentID(type), "Aang");
    EXPECT_EQ(data.CurrentInventory(InventoryType::Skin), skins->datas[0]);
    // Aang is the fallback ID for each kind, but only the skin list contains it. That is why the
    // skin resolves to a record while the hat resolves to null.
    EXPECT_EQ(data.CurrentInventory(InventoryType::Hat), nullptr);
    EXPECT_EQ(data.GetDefaultSkinID(InventoryType::Skin), "Aang");
    EXPECT_EQ(data.GetDefaultSkinID(InventoryType::Hat), "");
    for (const auto& list : data.shopDatas) {
        for (const auto& record : list->datas) {
            EXPECT_EQ(record->IsSelected(), record->ID == "Aang") << record->ID;
            // The default skin is the player's from the start; nothing else is owned.
            EXPECT_EQ(record->IsUnlocked(), record->Type == InventoryType::Skin && record->ID == "Aang")
                << record->ID;
            EXPECT_EQ(record->NumWatched(), 0) << record->ID;
        }
    }
    EXPECT_EQ(data.CurrentLevelData()->SceneName, "Map0");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(DataManagerTest, LoadsOneAssetAtATimeInOrder)
{
    // Each loader notes what the store had already taken in when it was asked for the next asset.
    std::vector<std::string> order;
    DataManagerTavrin* manager = nullptr;
    // Writes the asset's name with the counts of bodies and lists the manager holds at that
    // moment: Skins@2,1 means both bodies and the hats were in before the skins were requested.
    auto note = [&](const std::string& name) {
        order.push_back(name + "@" + std::to_string(manager->ghostCharacterDatas.size()) + "," +
                        std::to_string(manager->shopDatas.size()));
    };
    // Fetched before the same paths are given loaders: after that a Load would run the loader,
    // which reads the manager pointer while it is still null.
    auto boo = Resources::Load<CharacterDataTavrin>("Data/ModelData/Ghost/TestBoo");
    auto reaper = Resources::Load<CharacterDataTavrin>("Data/ModelData/Ghost/TestReaper");
    Resources::RegisterLoader<CharacterDataTavrin>("Data/ModelData/Ghost/TestBoo", [&] {
        note("Boo");
        return boo;
    });
    Resources::RegisterLoader<CharacterDataTavrin>("Data/ModelData/Ghost/TestReaper", [&] {
        note("Reaper");
        return reaper;
    });
    Resources::RegisterLoader<ListShopDataTavrin>("Data/TestHats", [&] {
        note("Hats");
        return hats;
    });
    Resources::RegisterLoader<ListShopDataTavrin>("Data/TestSkins", [&] {
        note("Skins");
        return skins;
    });
    Resources::RegisterLoader<ListShopDataTavrin>("Data/TestPets", [&] {
        note("Pets");
        return pets;
    });

    manager = &Make();
    ASSERT_TRUE(world.StepUntil([&] { return manager->IsDataLoaded(); }, 60));
    // Asking for everything up front would give counts of 0,0 throughout. Here the counts grow by
    // one per entry, so each asset is stored before the next is requested, bodies first and then
    // lists.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Boo@0,0", "Reaper@1,0", "Hats@2,0", "Skins@2,1", "Pets@2,2"}));
    ASSERT_EQ(manager->ghostCharacterDatas.size(), 2u);
    EXPECT_EQ(manager->ghostCharacterDatas[1], reaper);
    EXPECT_NE(std::dynamic_pointer_cast<PlayerModelDataTavrin>(manager->ghostCharacterDatas[1]), nullptr);
    EXPECT_EQ(manager->shopDatas, (std::vector{hats, skins, pets}));
}

TEST_F(DataManagerTest, StoredLevelIndexIsClampedOnReadAndWrite)
{
    auto& data = Loaded();
    struct Case {
        int written;
        int stored;
    };
    // Five levels leave 0 to 4 as valid. 4 is the last one kept as is, 5 is the first one pulled
    // back to 4, and negative input goes to 0.
    for (const Case c : {Case{2, 2}, Case{4, 4}, Case{5, 4}, Case{99, 4}, Case{INT_MAX, 4}, Case{-3, 0}}) {
        data.SetCurrentLevel(c.written);
        EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL", -100), c.stored) << c.written;
        EXPECT_EQ(data.CurrentLevel(), c.stored) << c.written;
    }
    // A value left by a longer catalogue, or an edited store, is never used as an index.
    for (const Case c : {Case{7, 4}, Case{-2, 0}, Case{INT_MIN, 0}, Case{3, 3}}) {
        // Written directly to PlayerPrefs to get past the clamp in SetCurrentLevel, so the limit
        // seen here has to come from the getters.
        PlayerPrefs::SetInt("CURRENT_LEVEL", c.written);
        EXPECT_EQ(data.CurrentLevel(), c.stored) << c.written;
        EXPECT_EQ(data.CurrentLevelData(), &data.levelDatas->Datas[static_cast<std::size_t>(c.stored)])
            << c.written;
    }
}

TEST_F(DataManagerTest, SpinCountIsCappedAndRaisesTheStoredValue)
{
    auto& data = Loaded();
    std::vector<int> raised;
    data.OnSpinCountChange.Add([&](int count) { raised.push_back(count); });
    data.SetSpinCount(7);
    data.SetSpinCount(25);
    EXPECT_EQ(PlayerPrefs::GetInt("SPIN_COUNT", -1), 20);
    EXPECT_EQ(data.SpinCount(), 20);
    data.SetSpinCount(20);
    // 25 is cut to 20 before the event, so listeners get the stored number and not the requested
    // one. The third entry shows that setting an unchanged value still raises it.
    EXPECT_EQ(raised, (std::vector<int>{7, 20, 20}));
}

TEST_F(DataManagerTest, WatchingTheLastRequiredAdUnlocksAndEquipsOnce)
{
    auto& data = Loaded();
    const auto ember = skins->datas[1];  // needs two advertisements
    int changes = 0;
    data.OnChangeSkin.Add([&] { ++changes; });

    data.WatchSkin(ember);
    // The key is the prefix, the kind and the ID joined together: NUM_WATCH_SKIN, Skin, Ember. One
    // view of the two required is counted, and the record stays locked and unselected.
    EXPECT_EQ(PlayerPrefs::GetInt("NUM_WATCH_SKINSkinEmber", -1), 1);
    EXPECT_FALSE(ember->IsUnlocked());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(DataManagerTavrin::SelectedEquipmentID(InventoryType::Skin), "Aang");

    // The count reaches 2 of 2, so this one call stores the count, unlocks the record and selects
    // it. One event covers unlocking and equipping together.
    data.WatchSkin(ember);
    EXPECT_EQ(PlayerPrefs::GetInt("NUM_WATCH_SKINSkinEmber", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_UNLOCK_SKINSkinEmber", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("SELECTED_SKINSkin"), "Ember");
    EXPECT_TRUE(ember->IsUnlocked());
    EXPECT_TRUE(ember->IsSelected());
    EXPECT_EQ(ember->NumWatched(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data.curSkin, ember);
    EXPECT_EQ(data.CurrentInventory(InventoryType::Skin), ember);
}

TEST_F(DataManagerTest, BestPrizeNeedsThreeLockedAndSkipsTheFirstTwo)
{
    auto& data = Loaded();
    // Three locked records in both lists, so either draw of the list gives three candidates (the
    // default skin Aang is owned: skins locked are Ember, Frost, Nova).
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        const auto prize = data.GetRandomBestPrizeLocked();
        ASSERT_NE(prize, nullptr);
        // The locked skins are Ember, Frost and Nova and the locked hats Cap, Star and Crown.
        // Passing over the first two leaves one candidate in either list, index 3 for skins and
        // index 2 for hats.
        EXPECT_TRUE(prize == skins->datas[3] || prize == hats->datas[2]) << prize->ID;
        EXPECT_EQ(PlayerPrefs::GetString("CURRENT_REWARD_SKIN_ID"), prize->ID);
        EXPECT_EQ(data.CurrentSkinRewardData(), prize);
    }
    EXPECT_TRUE(world.log().Contains("random: "));
    EXPECT_TRUE(world.log().Contains("remainSkin: 3"));

    // Two locked records in both lists: no best prize, and the stored reward stays.
    data.UnLockSkin(skins->datas[1]);
    data.UnLockSkin(hats->datas[0]);
    // Ember and Cap are owned now, so skins and hats have two locked records each. The marker
    // written here must survive 40 calls that find no prize.
    PlayerPrefs::SetString("CURRENT_REWARD_SKIN_ID", "Frost");
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(data.GetRandomBestPrizeLocked(), nullptr);
    }
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_REWARD_SKIN_ID"), "Frost");
}

TEST_F(DataManagerTest, BestPrizeListFollowsTheLoggedDrawAndReachesTheLastLockedRecord)
{
    auto& data = Loaded();
    // Three locked skins (the default Aang is owned; always Nova) and three locked hats (always Crown).
    std::set<std::string> skinPrizes;
    int hatDraws = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        world.log().Clear();
        const auto prize = data.GetRandomBestPrizeLocked();
        ASSERT_NE(prize, nullptr);
        int r = -1;
        // Finds the logged draw. rfind with position 0 tests for a prefix, and that prefix has 8
        // characters, so "random: 37" gives 37. With no such line r stays -1 and fails the next
        // assertion.
        for (const auto& line : world.log().lines())
            if (line.text.rfind("random: ", 0) == 0) r = std::stoi(line.text.substr(8));
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100);
        // Draws run from 0 to 99: 15 to 99 choose the skins and 0 to 14 the hats, so 14 gives
        // Crown and 15 gives Nova.
        if (r >= 15) {
            EXPECT_EQ(prize, skins->datas[3]) << r << " " << prize->ID;
            EXPECT_TRUE(world.log().Contains("remainSkin: 3"));
            skinPrizes.insert(prize->ID);
        } else {
            EXPECT_EQ(prize, hats->datas[2]) << r;
            EXPECT_TRUE(world.log().Contains("remainSkin: 3"));
            ++hatDraws;
        }
    }
    EXPECT_EQ(skinPrizes, (std::set<std::string>{"Nova"}));
    // A 15 in 100 chance over 200 seeds gives about 30 hat draws; the wide bounds allow for spread
    // while still catching swapped branches, which would give about 170.
    EXPECT_GT(hatDraws, 10);
    EXPECT_LT(hatDraws, 60);
}

TEST_F(DataManagerTest, EventsSeeTheNewValueAlreadyStored)
{
    auto& data = Loaded();
    std::vector<std::string> seen;
    // The handlers read PlayerPrefs themselves. An event raised before the write would record the
    // old value, and the final comparison would fail.
    data.OnCoinChange.Add([&] { seen.push_back("coin " + std::to_string(PlayerPrefs::GetInt("Coin"))); });
    data.OnKeyChange.Add([&] { seen.push_back("key " + std::to_string(PlayerPrefs::GetInt("Key"))); });
    data.OnMoveSpeedLevelChange.Add(
        [&] { seen.push_back("move " + std::to_string(PlayerPrefs::GetInt("MoveSpeedLevel"))); });
    data.OnAttackSpeedLevelChange.Add(
        [&] { seen.push_back("attack " + std::to_string(PlayerPrefs::GetInt("AttackSpeedLevel"))); });
    data.OnSpinCountChange.Add([&](int count) {
        seen.push_back("spin " + std::to_string(count) + "/" +
                       std::to_string(PlayerPrefs::GetInt("SPIN_COUNT")));
    });
    data.OnChangeSkin.Add([&] { seen.push_back("skin " + PlayerPrefs::GetString("SELECTED_SKINSkin")); });
    data.SetCoin(42);
    data.SetKey(3);
    data.SetMoveSpeedLevel(1);
    data.SetAttackSpeedLevel(2);
    data.SetSpinCount(21);
    data.UnLockSkin(skins->datas[2]);
    EXPECT_EQ(seen, (std::vector<std::string>{"coin 42", "key 3", "move 1", "attack 2", "spin 20/20",
                                              "skin Frost"}));
    // Neither the level index nor the reward progress has an event.
    data.SetCurrentLevel(2);
    data.SetSkinRewardProgress(1);
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(DataManagerTest, LockedPickersStoreTheirChoiceAndLeaveItWhenNothingIsLocked)
{
    auto& data = Loaded();
    // Owning all skins except Frost makes the random pick certain. Aang is owned already, and
    // unlocking it once more does not disturb the result.
    for (const auto& skin : {skins->datas[0], skins->datas[1], skins->datas[3]}) data.UnLockSkin(skin);
    EXPECT_EQ(data.GetRandomSkinLocked(), skins->datas[2]);
    EXPECT_EQ(data.CurrentSkinRewardData(), skins->datas[2]);
    data.UnLockSkin(skins->datas[2]);
    EXPECT_EQ(data.GetRandomSkinLocked(), nullptr);
    // Still names Frost, although that skin is owned by now: a pick that finds nothing does not
    // clear the key.
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_REWARD_SKIN_ID"), "Frost");

    // Across every list: only the pet "Pup" is left locked once the rest is owned.
    for (const auto& list : {hats, pets})
        for (const auto& record : list->datas)
            if (record->ID != "Pup") data.UnLockSkin(record);
    EXPECT_EQ(data.GetRandomSkinLockedAll(), pets->datas[1]);
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_REWARD_SKIN_ID"), "Pup");
}

TEST_F(DataManagerTest, TimeSpinLeftOnAFreshInstallAndAfterASpin)
{
    auto& data = Loaded();
    // Year 1 is further back than 2^31 seconds, which counts as the largest 32-bit number.
    EXPECT_EQ(data.TimeSpinLeft(), 7200 - INT_MAX);
    data.SetTimeSpineFree(DateTime::Now());
    // The wait is 7200 seconds from the stored time. Two seconds of slack allow for time passing
    // between the two clock reads.
    EXPECT_GE(data.TimeSpinLeft(), 7198);
    EXPECT_LE(data.TimeSpinLeft(), 7200);
    data.SetTimeSpineFree(DateTime::Now().AddSeconds(-7300));
    EXPECT_LE(data.TimeSpinLeft(), -99);
    EXPECT_GE(data.TimeSpinLeft(), -102);
    // A stored time so far ahead (a clock set back by decades) that the wait passes the 32-bit range:
    // it saturates rather than wrapping round to "a free spin is there".
    data.SetTimeSpineFree(DateTime::Now().AddSeconds(static_cast<double>(INT_MAX) - 7000.0));
    // The stored time lies INT_MAX - 7000 seconds ahead, which still fits in 32 bits. Adding the
    // wait of 7200 gives INT_MAX + 200, so it is the final sum that has to be clamped.
    EXPECT_EQ(data.TimeSpinLeft(), INT_MAX);
}

TEST_F(DataManagerTest, EventsAreRaisedWhenAValueIsSetToItself)
{
    auto& data = Loaded();
    int coin = 0, key = 0, move = 0, attack = 0, spin = 0, skin = 0;
    data.OnCoinChange.Add([&] { ++coin; });
    data.OnKeyChange.Add([&] { ++key; });
    data.OnMoveSpeedLevelChange.Add([&] { ++move; });
    data.OnAttackSpeedLevelChange.Add([&] { ++attack; });
    data.OnSpinCountChange.Add([&](int) { ++spin; });
    data.OnChangeSkin.Add([&] { ++skin; });
    for (int i = 0; i < 2; ++i) {
        // Reads a value and writes the same one back. On the first round the coin balance comes
        // from the default of 500, so this call is also what first stores it.
        data.SetCoin(data.Coin());
        data.SetKey(data.Key());
        data.SetMoveSpeedLevel(data.MoveSpeedLevel());
        data.SetAttackSpeedLevel(data.AttackSpeedLevel());
        data.SetSpinCount(data.SpinCount());
        data.Equip(data.CurrentInventory(InventoryType::Skin), true);
    }
    // Two rounds with one event per setter each. A setter that skipped unchanged values would
    // leave its counter short of 2.
    EXPECT_EQ((std::vector{coin, key, move, attack, spin, skin}), (std::vector{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(data.Coin(), 500);
}

TEST_F(DataManagerTest, PropertiesGoStraightToTheStore)
{
    auto& data = Loaded();
    data.SetCoin(1234);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1234);
    PlayerPrefs::SetInt("Coin", 77);  // written behind its back: the next read sees it
    EXPECT_EQ(data.Coin(), 77);
    data.SetCanVibrate(false);
    EXPECT_EQ(PlayerPrefs::GetInt("CAN_VIBRATE", -1), 0);
    PlayerPrefs::SetInt("CAN_VIBRATE", 2);  // only exactly 1 reads as true
    EXPECT_FALSE(data.CanVibrate());
    data.SetSkinRewardProgress(3);
    data.SetKey(2);
    data.SetMoveSpeedLevel(4);
    data.SetAttackSpeedLevel(6);
    EXPECT_EQ((std::vector{PlayerPrefs::GetInt("SKIN_REWARD_PROGRESS"), PlayerPrefs::GetInt("Key"),
                           PlayerPrefs::GetInt("MoveSpeedLevel"), PlayerPrefs::GetInt("AttackSpeedLevel")}),
              (std::vector{3, 2, 4, 6}));
    PlayerPrefs::SetInt("CURRENT_LEVEL", 3);
    EXPECT_FALSE(data.CanShowFull());  // no ad-mediation controller in this build
}

TEST_F(DataManagerTest, DeveloperSwitchOwnsEverythingWithoutTouchingTheStore)
{
    auto& data = Loaded(true);
    // Make had set 500; with isHack on, the manager has replaced it by the time loading is done.
    EXPECT_EQ(data.defaultCoin, DataManagerTavrin::kHackCoin);
    EXPECT_EQ(data.Coin(), 99999);
    for (const auto& list : data.shopDatas)
        for (const auto& record : list->datas) EXPECT_TRUE(record->IsUnlocked()) << record->ID;
    // Ownership comes from the switch and not from written keys, so IsUnlocked answers true while
    // the stored flag for Ember is still unset.
    EXPECT_FALSE(PlayerPrefs::HasKey("IS_UNLOCK_SKINSkinEmber"));
    EXPECT_FALSE(DataManagerTavrin::IsUnLockSkinStored(*skins->datas[1]));
    EXPECT_EQ(data.GetRandomSkinLocked(), nullptr);
    EXPECT_EQ(data.GetRandomBestPrizeLocked(), nullptr);
    data.SetCoin(10);
    EXPECT_EQ(data.Coin(), 10);  // a stored balance wins over the default
}

TEST_F(DataManagerTest, RecordsOfDifferentKindsSharingAnIdKeepApart)
{
    auto& data = Loaded();
    const auto hat = hats->datas[1];  // "Star"
    const auto pet = pets->datas[0];  // "Star", needs three advertisements
    data.UnLockSkin(hat);
    data.WatchSkin(pet);
    EXPECT_TRUE(hat->IsUnlocked());
    EXPECT_FALSE(pet->IsUnlocked());
    EXPECT_EQ(hat->NumWatched(), 0);
    EXPECT_EQ(pet->NumWatched(), 1);
    EXPECT_TRUE(hat->IsSelected());
    EXPECT_FALSE(pet->IsSelected());
    EXPECT_EQ(DataManagerTavrin::SelectedEquipmentID(InventoryType::Pet), "Aang");
    EXPECT_EQ(PlayerPrefs::GetInt("IS_UNLOCK_SKINHatStar"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("IS_UNLOCK_SKINPetStar"));
    EXPECT_EQ(data.CurrentInventory(InventoryType::Hat), hat);
    EXPECT_EQ(data.CurrentInventory(InventoryType::Pet), nullptr);
}

TEST_F(DataManagerTest, ResetCurrentSkinEquipsTheLastPermanentChoiceAgain)
{
    auto& data = Loaded();
    int changes = 0;
    data.OnChangeSkin.Add([&] { ++changes; });
    // Nothing has been equipped yet, so there is no permanent choice to return to and no event is
    // raised.
    data.ResetCurrentSkin();
    EXPECT_EQ(changes, 0);
    data.Equip(skins->datas[2], true);
    data.Equip(skins->datas[3], false);  // a try-on
    data.ResetCurrentSkin();
    EXPECT_EQ(DataManagerTavrin::SelectedEquipmentID(InventoryType::Skin), "Frost");
    // One event each for the permanent equip, the try-on and the reset back to Frost.
    EXPECT_EQ(changes, 3);
}

TEST_F(DataManagerTest, RandomPickersDrawFromTheirOwnPools)
{
    auto& data = Loaded();
    for (int i = 0; i < 20; ++i) {
        const auto pet = data.GetRandomPetData();
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->Type, InventoryType::Pet);
        ASSERT_NE(data.GetRandomSkinData(), nullptr);
        ASSERT_NE(data.GetRandomHatData(), nullptr);
        ASSERT_NE(data.GetRandomSeekerCharacterData(), nullptr);
    }
    EXPECT_EQ(data.GetRandomWeaponData(), nullptr);  // no weapon list given
    // An absent list and an empty one both give null, so callers have to check the result. With a
    // single weapon the random pick is certain.
    data.listWeaponData = std::make_shared<ListWeaponDataTavrin>();
    EXPECT_EQ(data.GetRandomWeaponData(), nullptr);
    auto bat = std::make_shared<WeaponDataTavrin>();
    data.listWeaponData->listWeapon.push_back(bat);
    EXPECT_EQ(data.GetRandomWeaponData(), bat);
    // A record of the wrong class in a list is not handed out as that class.
    pets->datas = {Record<HatDataTavrin>("Odd")};
    // The manager shares this list object with the fixture, so the replaced datas are what it
    // draws from. The one entry is a hat, so no pet can be returned.
    EXPECT_EQ(data.GetRandomPetData(), nullptr);
}

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; they reach the manager
    // through the argument and the registry through static calls.
    void (*spoil)(DataManagerTavrin&);
    const char* message;
};

class DataLoadFailureTest : public DataManagerTest, public testing::WithParamInterface<FailureCase> {};

// Loading that cannot finish reports why, once, and stops: nothing waits for IsDataLoaded in vain.
TEST_P(DataLoadFailureTest, StopsWithOneClearError)
{
    auto& manager = world.Create("DataManager").AddComponent<DataManagerTavrin>();
    manager.listGhostModelDataResourcesName = {"TestBoo"};
    manager.shopDatasResourcesName = {"TestHats", "TestSkins", "TestPets"};
    manager.levelDatas = Levels(3);
    GetParam().spoil(manager);
    std::vector<std::string> failures;
    manager.OnLoadFailed.Add([&](const std::string& why) { failures.push_back(why); });
    // Steps a fixed number of times instead of waiting for IsDataLoaded, which is expected to stay
    // false. Steps beyond the failure also give a repeated report the chance to show up.
    world.Step(30);
    EXPECT_FALSE(manager.IsDataLoaded());
    EXPECT_NE(manager.LoadError().find(GetParam().message), std::string::npos) << manager.LoadError();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], manager.LoadError());
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{manager.LoadError()});
    // No routine may be left running, or the loading would still be going on after its report.
    EXPECT_EQ(world.world().routineCount(), 0u);
}

// A wrong class and an unknown path get different messages, and both name the full path, with
// Data/ or Data/ModelData/Ghost/ put before the configured name. With two unknown names the first
// is reported, because loading goes in order and stops there. KindMissing names assets that do
// load, so it is the lack of a Pet list that fails.
INSTANTIATE_TEST_SUITE_P(
    BadAssets, DataLoadFailureTest,
    testing::Values(
        FailureCase{"ListOfTheWrongClass",
                    [](DataManagerTavrin& m) {
                        Resources::Register("Data/TestWrong", std::make_shared<CharacterDataTavrin>());
                        m.shopDatasResourcesName = {"TestHats", "TestWrong", "TestPets"};
                    },
                    "loading stopped at 'Data/TestWrong': not a ListShopDataTavrin asset"},
        FailureCase{"BodyOfTheWrongClass",
                    [](DataManagerTavrin& m) {
                        Resources::Register("Data/ModelData/Ghost/TestWrong",
                                            std::make_shared<ListShopDataTavrin>());
                        m.listGhostModelDataResourcesName = {"TestBoo", "TestWrong"};
                    },
                    "loading stopped at 'Data/ModelData/Ghost/TestWrong': not a CharacterDataTavrin asset"},
        FailureCase{"UnknownName",
                    [](DataManagerTavrin& m) {
                        m.shopDatasResourcesName = {"TestHats", "TestSkin", "TestPets"};
                    },
                    "loading stopped at 'Data/TestSkin': no such asset"},
        FailureCase{"TwoUnknownNamesReportTheFirst",
                    [](DataManagerTavrin& m) {
                        m.shopDatasResourcesName = {"TestHats", "TestSkin", "TestPet"};
                    },
                    "loading stopped at 'Data/TestSkin': no such asset"},
        FailureCase{"KindMissing",
                    [](DataManagerTavrin& m) {
                        m.shopDatasResourcesName = {"TestHats", "TestSkins"};
                    },
                    "no cosmetic list of kind Pet"},
        FailureCase{"NoLevelCatalogue", [](DataManagerTavrin& m) { m.levelDatas.reset(); },
                    "no level catalogue"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
