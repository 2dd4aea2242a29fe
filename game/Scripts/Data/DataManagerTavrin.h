#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/DateTime.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/InventoryType.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"
#include "game/Scripts/Data/WeaponDataTavrin.h"
#include "game/Scripts/Match/LevelData.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"

// The one place the game reads and writes the player's progress, reached as DataManagerTavrin::Ins().
//
// - At Start it loads the catalogues through engine::Resources, one asset at a time (the seeker bodies
//   "Data/ModelData/Ghost/" + name, then the cosmetic lists "Data/" + name, in list order), and sets
//   IsDataLoaded() when done. A missing, rejected or wrongly typed asset stops the loading instead:
//   LoadError() tells why, OnLoadFailed is raised once, IsDataLoaded() stays false for good.
// - Every property get reads the preference store and every set writes it at once; nothing is cached.
//   The change events are raised after the write, also when the value did not change.
// - Per-cosmetic state lives under keys built from the kind's name and the record's ID.
//
// Main thread only.
class DataManagerTavrin : public DorskExtension::Common::Singleton<DataManagerTavrin> {
public:
    // Coins of a fresh install under the developer switch.
    static constexpr std::int32_t kHackCoin = 99999;
    // Resource folders of the seeker bodies and of the cosmetic lists.
    static constexpr std::string_view ghostModelDataPath = "Data/ModelData/Ghost/";
    static constexpr std::string_view shopDataResourcesName = "Data/";

    // --- scene values (set before the object starts) ---
    // Developer switch: every cosmetic reads as owned (the store is left alone), a fresh install has
    // kHackCoin coins and advertisements are turned off.
    bool isHack = false;
    // The cosmetic lists, in load order; filled by loading.
    std::vector<std::shared_ptr<ListShopDataTavrin>> shopDatas;
    // Returned by GetDefaultSkinID for skins.
    std::string defaultSkinID = "Aang";
    // Coin balance of a fresh install; kHackCoin once started with isHack.
    std::int32_t defaultCoin = 0;
    // The seeker bodies; filled by loading.
    std::vector<std::shared_ptr<CharacterDataTavrin>> ghostCharacterDatas;
    // Resource names of the cosmetic lists, under shopDataResourcesName.
    std::vector<std::string> shopDatasResourcesName;
    // Resource names of the seeker bodies, under ghostModelDataPath.
    std::vector<std::string> listGhostModelDataResourcesName;
    // The hider weapons.
    std::shared_ptr<ListWeaponDataTavrin> listWeaponData;
    // The level catalogue; loading fails without one.
    std::shared_ptr<ListLevelDataTavrin> levelDatas;

    // --- events ---
    // With the stored (capped) count.
    engine::Signal<std::int32_t> OnSpinCountChange;
    engine::Signal<> OnChangeSkin;
    engine::Signal<> OnCoinChange;
    engine::Signal<> OnKeyChange;
    engine::Signal<> OnMoveSpeedLevelChange;
    engine::Signal<> OnAttackSpeedLevelChange;
    // Raised once when loading stops on an error, with LoadError().
    engine::Signal<const std::string&> OnLoadFailed;

    // Matches won since the application started; not persisted.
    std::int32_t NumLevelPlay = 0;
    // The cosmetic most recently equipped with isPermanent, of any kind; memory only.
    std::shared_ptr<ShopDataTavrin> curSkin;

    void Start() override;

    // True once every catalogue is loaded; never goes back.
    bool IsDataLoaded() const { return isDataLoaded_; }
    // Why loading stopped, naming the asset and, for a rejected file, the file, record and field; empty
    // while loading goes well.
    const std::string& LoadError() const { return loadError_; }
    // Stops loading with this message (the first failure wins): logged as one error, kept for
    // LoadError and raised with OnLoadFailed. For the scene set-up when an editor value could not load.
    void FailLoading(std::string message);

    // --- properties ---
    std::int32_t Coin() const;
    void SetCoin(std::int32_t value);
    std::int32_t Key() const;
    void SetKey(std::int32_t value);
    std::int32_t MoveSpeedLevel() const;
    void SetMoveSpeedLevel(std::int32_t value);
    std::int32_t AttackSpeedLevel() const;
    void SetAttackSpeedLevel(std::int32_t value);
    // Zero-based index into the level catalogue, clamped to [0, levels - 1] on read and on write, so a
    // stored value from an older, longer catalogue (or an edited store) is never used as an index. 0
    // without a catalogue. No event.
    std::int32_t CurrentLevel() const;
    void SetCurrentLevel(std::int32_t value);
    // Interstitials allowed: from level index 3 on, and only while an ad-mediation controller exists.
    bool CanShowFull() const;
    // The catalogue entry at CurrentLevel(); null without a catalogue.
    const LevelData* CurrentLevelData() const;
    // When the last free spin was taken; default 0001-01-01 00:00.
    DateTime TimeSpineFree() const;
    void SetTimeSpineFree(const DateTime& value);
    // Spins taken; a value of MAX_SPIN_COUNT (20) or more is stored as 20; raises OnSpinCountChange with
    // the stored value.
    std::int32_t SpinCount() const;
    void SetSpinCount(std::int32_t value);
    // Seconds until the next free spin: TIME_DELAY_SPIN minus the whole seconds since TimeSpineFree (an
    // elapsed time outside the 32-bit range counts as INT32_MAX), saturated to the 32-bit range. Zero or
    // less: a free spin is there.
    std::int32_t TimeSpinLeft() const;
    bool CanVibrate() const;
    void SetCanVibrate(bool value);
    // The first record of any list (lists, then records, in order) whose ID is the stored reward ID;
    // null when it is empty or matches nothing.
    std::shared_ptr<ShopDataTavrin> CurrentSkinRewardData() const;
    std::int32_t SkinRewardProgress() const;
    void SetSkinRewardProgress(std::int32_t value);

    // --- spending ---
    // Upgrades: the next level L + 1 of a stat costs UpgradePrice(L) coins, up to kMaxUpgradeLevel.
    static constexpr std::int32_t kMaxUpgradeLevel = 9;
    static constexpr std::int32_t UpgradePrice(std::int32_t level) { return (level + 1) * 100; }
    // Takes price coins and commits the batch's changes in the same write, so a crash never keeps the
    // one without the other. Refused (false, nothing written, the batch left as it was) when the
    // balance is short or the price negative. Raises OnCoinChange after a purchase.
    bool SpendCoins(std::int32_t price, engine::PlayerPrefs::Batch& batch);
    // The next move-speed / attack-speed level for coins; false (nothing changes) at the highest level
    // or when the balance is short. Raises OnCoinChange, then the stat's change event.
    bool BuyMoveSpeedLevel();
    bool BuyAttackSpeedLevel();
    // The store side of both, for callers without a data store: the balance read with defaultCoin.
    static bool CommitSpend(std::int32_t price, engine::PlayerPrefs::Batch& batch, std::int32_t defaultCoin);
    static bool StoreUpgradePurchase(std::string_view levelKey, std::int32_t defaultCoin);
    // Buys a cosmetic for its Price: owned, equipped and paid for in one committed write. False (nothing
    // changes) for a null record, one owned already, or a short balance. Raises OnCoinChange and
    // OnChangeSkin; the record becomes curSkin.
    bool BuyCosmetic(const std::shared_ptr<ShopDataTavrin>& data);

    // --- operations ---
    // Equips curSkin again when there is one.
    void ResetCurrentSkin();
    // In the kind's list, the first record whose ID is the selected one; null when none matches.
    std::shared_ptr<ShopDataTavrin> CurrentInventory(InventoryType type) const;
    // The stored ID under "SELECTED_SKIN" + kind; "Aang" by default for every kind.
    static std::string SelectedEquipmentID(InventoryType type);
    // Stores data's ID as its kind's selection and raises OnChangeSkin; isPermanent also keeps it in
    // curSkin. Ownership is the caller's business. A null record is ignored with an error.
    void Equip(const std::shared_ptr<ShopDataTavrin>& data, bool isPermanent);
    // Stores the cosmetic as owned, then equips it (a cosmetic is worn the moment it is obtained).
    void UnLockSkin(const std::shared_ptr<ShopDataTavrin>& data);
    // Owned: always true under isHack and for the default skin, otherwise the stored flag (default false).
    bool IsUnLockSkin(const ShopDataTavrin& data) const;
    // The stored flag alone.
    static bool IsUnLockSkinStored(const ShopDataTavrin& data);
    // Counts one more watched advertisement; unlocks the cosmetic once the count reaches its NumWatch.
    void WatchSkin(const std::shared_ptr<ShopDataTavrin>& data);
    // Stored count, default 0.
    static std::int32_t NumWatchSkin(const ShopDataTavrin& data);
    // defaultSkinID for skins, "" for the other kinds.
    std::string GetDefaultSkinID(InventoryType type) const;

    // A random locked skin, stored as the reward ID; null when every skin is owned (the stored ID is
    // then left alone).
    std::shared_ptr<ShopDataTavrin> GetRandomSkinLocked();
    // The prize board's best prize: r in [0, 100); r >= 15 draws from the skins, else the hats. Among
    // that list's locked records (at least 3 needed, else null) a random one from the third on; stored
    // as the reward ID. Logs "random: " + r and "remainSkin: " + candidates.
    std::shared_ptr<ShopDataTavrin> GetRandomBestPrizeLocked();
    // As GetRandomSkinLocked over the locked records of every list, lists in load order.
    std::shared_ptr<ShopDataTavrin> GetRandomSkinLockedAll();
    // A uniformly random record of the kind's list, owned or not; null when empty or of another class.
    std::shared_ptr<PetDataTavrin> GetRandomPetData() const;
    std::shared_ptr<SkinDataTavrin> GetRandomSkinData() const;
    std::shared_ptr<HatDataTavrin> GetRandomHatData() const;
    // Uniformly random; null when none.
    std::shared_ptr<CharacterDataTavrin> GetRandomSeekerCharacterData() const;
    std::shared_ptr<WeaponDataTavrin> GetRandomWeaponData() const;

private:
    // The first list of that kind, or null.
    std::shared_ptr<ListShopDataTavrin> GetListShopData(InventoryType type) const;
    std::string CurrentRewardSkinID() const;
    void SetCurrentRewardSkinID(std::string_view id);
    std::shared_ptr<ShopDataTavrin> PickLocked(
        const std::vector<std::shared_ptr<ShopDataTavrin>>& candidates);
    std::vector<std::shared_ptr<ShopDataTavrin>> LockedOf(const ListShopDataTavrin* list) const;
    std::shared_ptr<ShopDataTavrin> RandomOf(InventoryType type) const;
    engine::Routine LoadData();
    // Appends the request's asset; false (loading stopped) when it is missing or of another class.
    template <class T>
    bool TakeLoaded(const engine::ResourceRequest& request, const char* className,
                    std::vector<std::shared_ptr<T>>& into);
    void FinishLoading();

    bool isDataLoaded_ = false;
    std::string loadError_;
};
