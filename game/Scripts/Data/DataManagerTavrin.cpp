/*
 * Keeps the player's progress in PlayerPrefs and joins it to the loaded catalogues. Start launches
 * LoadData, which fills the body and cosmetic lists one asset at a time and ends either with
 * isDataLoaded_ set or with the first failure recorded and announced. Coins, levels and selections
 * are read from storage on each call, and their setters store first and raise events afterwards.
 * Purchases pass through CommitSpend, which writes the price and the goods in one batch. Cosmetic
 * lookups and prize draws search shopDatas, so they find nothing before the lists arrive.
 */
#include "game/Scripts/Data/DataManagerTavrin.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"
#include "game/Scripts/Data/DataAssets.h"
#include "game/Scripts/Data/PlayerPrefsKeysTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

namespace {

using DorskExtension::Common::PlayerPrefsExtension;
using engine::PlayerPrefs;
using Keys = PlayerPrefsKeysTavrin;

constexpr std::string_view kDefaultSelection = "Aang";
// The best prize is never one of the first two locked records of its list.
constexpr int kBestPrizeFirstIndex = 2;
constexpr int kBestPrizeHatChance = 15;

std::string Join(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string key;
    key.reserve(a.size() + b.size() + c.size());
    key.append(a).append(b).append(c);
    return key;
}

// The key is the prefix, the kind and the ID, so equal IDs of different kinds do not clash. Saved
// games depend on this format: changing an ID or the text of a kind loses the stored unlock.
std::string UnlockKey(const ShopDataTavrin& data)
{
    return Join(Keys::IS_UNLOCK_SKIN, ToString(data.Type), data.ID);
}
std::string WatchKey(const ShopDataTavrin& data)
{
    return Join(Keys::NUM_WATCH_SKIN, ToString(data.Type), data.ID);
}

template <class T>
std::shared_ptr<T> RandomElement(const std::vector<std::shared_ptr<T>>& list)
{
    // The upper bound of Range is exclusive, which makes the size a valid bound but leaves nothing
    // to draw from an empty list.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

bool AdControllerPresent()
{
    return MaxMediationController::Ins() != nullptr;
}

}  // namespace

// --- start-up and loading ---

void DataManagerTavrin::Start()
{
    if (!levelDatas || levelDatas->Datas.empty())
        FailLoading("DataManagerTavrin: no level catalogue was given to the data store");
    // Loading does not begin when the level catalogue has already failed the check above.
    if (loadError_.empty()) StartCoroutine(LoadData());
    if (isHack) {
        if (MaxMediationController* ads = MaxMediationController::Ins()) ads->TurnOffAds = true;
        // Only the fallback changes: a balance already stored still takes precedence in Coin.
        defaultCoin = kHackCoin;
    }
}

void DataManagerTavrin::FailLoading(std::string message)
{
    // The first failure is the one kept and announced; later ones, and those after a completed
    // load, are ignored.
    if (!loadError_.empty() || isDataLoaded_) return;
    loadError_ = std::move(message);
    engine::Log::Error(loadError_);
    OnLoadFailed.Invoke(loadError_);
}

// Turns a finished request into a list entry or a load failure, telling a wrong type, a rejected
// file and a missing asset apart. The try block sits here, in an ordinary function, because
// LoadData has to stay free of them.
template <class T>
bool DataManagerTavrin::TakeLoaded(const engine::ResourceRequest& request, const char* className,
                                   std::vector<std::shared_ptr<T>>& into)
{
    auto stop = [&](const std::string& why) {
        FailLoading("DataManagerTavrin: loading stopped at '" + request.path() + "': " + why);
        return false;
    };
    std::shared_ptr<T> asset;
    try {
        asset = request.asset<T>();
    } catch (const engine::InvalidCastError&) {
        return stop(std::string("not a ") + className + " asset");
    }
    if (!asset) {
        // A recorded message means that a loader rejected the file; without one, the asset is
        // reported as simply not there.
        const std::string why = DataAssets::LastError(request.path());
        return stop(why.empty() ? "no such asset" : why);
    }
    into.push_back(std::move(asset));
    return true;
}

engine::Routine DataManagerTavrin::LoadData()
{
    // One asset at a time, each awaited before the next is asked for; the order is part of the contract
    // (bodies first, then cosmetic lists in list order). The steps stay free of try blocks, early
    // co_returns and non-trivial temporaries in co_await operands: GCC 12 miscompiles all three (it
    // destroyed a captured shared_ptr twice).
    bool ok = true;
    for (std::size_t i = 0; ok && i < listGhostModelDataResourcesName.size(); ++i) {
        auto request = engine::Resources::LoadAsync(std::string(ghostModelDataPath) +
                                                    listGhostModelDataResourcesName[i]);
        while (!request->isDone()) co_await engine::NextFrame();
        // A failure ends this loop, skips the next one and bypasses FinishLoading; the bodies
        // already taken stay in the list.
        ok = TakeLoaded(*request, "CharacterDataTavrin", ghostCharacterDatas);
    }
    for (std::size_t i = 0; ok && i < shopDatasResourcesName.size(); ++i) {
        auto request =
            engine::Resources::LoadAsync(std::string(shopDataResourcesName) + shopDatasResourcesName[i]);
        while (!request->isDone()) co_await engine::NextFrame();
        ok = TakeLoaded(*request, "ListShopDataTavrin", shopDatas);
    }
    if (ok) FinishLoading();
}

void DataManagerTavrin::FinishLoading()
{
    // The player's set-up and the shop look up a list of every kind and would have nothing to show.
    for (const InventoryType type : kAllInventoryTypes) {
        if (!GetListShopData(type)) {
            FailLoading("DataManagerTavrin: no cosmetic list of kind " + std::string(ToString(type)) +
                        " among the loaded lists");
            return;
        }
    }
    // Set only once every kind has a list, so code that waits for this flag can look up any kind
    // without getting null.
    isDataLoaded_ = true;
}

// --- properties ---

std::int32_t DataManagerTavrin::Coin() const
{
    return PlayerPrefs::GetInt(Keys::COIN, defaultCoin);
}

void DataManagerTavrin::SetCoin(std::int32_t value)
{
    // Stored before the event, so a listener that calls Coin reads the new balance.
    PlayerPrefs::SetInt(Keys::COIN, value);
    OnCoinChange.Invoke();
}

std::int32_t DataManagerTavrin::Key() const
{
    return PlayerPrefs::GetInt(Keys::KEY, 0);
}

void DataManagerTavrin::SetKey(std::int32_t value)
{
    PlayerPrefs::SetInt(Keys::KEY, value);
    OnKeyChange.Invoke();
}

std::int32_t DataManagerTavrin::MoveSpeedLevel() const
{
    return PlayerPrefs::GetInt(Keys::MoveSpeedLevelKey, 0);
}

void DataManagerTavrin::SetMoveSpeedLevel(std::int32_t value)
{
    PlayerPrefs::SetInt(Keys::MoveSpeedLevelKey, value);
    OnMoveSpeedLevelChange.Invoke();
}

std::int32_t DataManagerTavrin::AttackSpeedLevel() const
{
    return PlayerPrefs::GetInt(Keys::AttackSpeedLevelKey, 0);
}

void DataManagerTavrin::SetAttackSpeedLevel(std::int32_t value)
{
    PlayerPrefs::SetInt(Keys::AttackSpeedLevelKey, value);
    OnAttackSpeedLevelChange.Invoke();
}

// Completes a purchase whose goods the caller has already put in the batch: the new balance joins
// them and one commit stores both. With 50 coins, a price of 30 leaves 20 and a price of 50 leaves
// 0. A refusal returns before the commit.
bool DataManagerTavrin::CommitSpend(std::int32_t price, PlayerPrefs::Batch& batch, std::int32_t defaultCoin)
{
    const std::int32_t coin = PlayerPrefs::GetInt(Keys::COIN, defaultCoin);
    // A negative price is refused because subtracting it would add coins.
    if (price < 0 || coin < price) return false;
    batch.SetInt(Keys::COIN, coin - price);
    batch.Commit();
    return true;
}

// Raises one upgrade level and pays for it without raising events, which the two Buy methods do on
// success. The price follows the level held before the purchase, so going from 2 to 3 costs
// UpgradePrice(2).
bool DataManagerTavrin::StoreUpgradePurchase(std::string_view levelKey, std::int32_t defaultCoin)
{
    const std::int32_t level = PlayerPrefs::GetInt(levelKey, 0);
    if (level >= kMaxUpgradeLevel) return false;
    PlayerPrefs::Batch batch;
    batch.SetInt(levelKey, level + 1);
    return CommitSpend(UpgradePrice(level), batch, defaultCoin);
}

// Adds the coin event to CommitSpend; the goods must be in the batch before this is called, since
// it commits.
bool DataManagerTavrin::SpendCoins(std::int32_t price, PlayerPrefs::Batch& batch)
{
    if (!CommitSpend(price, batch, defaultCoin)) return false;
    OnCoinChange.Invoke();
    return true;
}

bool DataManagerTavrin::BuyCosmetic(const std::shared_ptr<ShopDataTavrin>& data)
{
    if (!data) {
        engine::Log::Error("DataManagerTavrin.BuyCosmetic: no cosmetic given");
        return false;
    }
    // Owned cosmetics are not sold again. With isHack on, everything counts as owned, so each
    // purchase is refused here.
    if (IsUnLockSkin(*data)) return false;
    PlayerPrefs::Batch batch;
    // The unlock and the selection share the batch with the price, so a cosmetic is never paid for
    // without being owned and worn. The 1 must read back as true through GetBool in
    // IsUnLockSkinStored.
    batch.SetInt(UnlockKey(*data), 1).SetString(Join(Keys::SELECTED_SKIN, ToString(data->Type)), data->ID);
    if (!CommitSpend(data->Price, batch, defaultCoin)) return false;
    // Changed only after the commit, and before the events, so a refused purchase leaves it alone
    // and listeners find the new state complete.
    curSkin = data;
    OnCoinChange.Invoke();
    OnChangeSkin.Invoke();
    return true;
}

bool DataManagerTavrin::BuyMoveSpeedLevel()
{
    if (!StoreUpgradePurchase(Keys::MoveSpeedLevelKey, defaultCoin)) return false;
    OnCoinChange.Invoke();
    OnMoveSpeedLevelChange.Invoke();
    return true;
}

bool DataManagerTavrin::BuyAttackSpeedLevel()
{
    if (!StoreUpgradePurchase(Keys::AttackSpeedLevelKey, defaultCoin)) return false;
    OnCoinChange.Invoke();
    OnAttackSpeedLevelChange.Invoke();
    return true;
}

std::int32_t DataManagerTavrin::CurrentLevel() const
{
    const std::int32_t count = levelDatas ? static_cast<std::int32_t>(levelDatas->Datas.size()) : 0;
    if (count == 0) return 0;
    // The stored index may lie beyond the catalogue, for instance after levels were removed: with
    // 5 levels, a stored 7 reads as 4.
    return std::clamp(PlayerPrefs::GetInt(Keys::CURRENT_LEVEL, 0), 0, count - 1);
}

void DataManagerTavrin::SetCurrentLevel(std::int32_t value)
{
    const std::int32_t count = levelDatas ? static_cast<std::int32_t>(levelDatas->Datas.size()) : 0;
    // Moving past the end stays on the last level: with 5 levels, setting 5 stores 4. Without a
    // catalogue 0 is stored.
    PlayerPrefs::SetInt(Keys::CURRENT_LEVEL, count == 0 ? 0 : std::clamp(value, 0, count - 1));
}

bool DataManagerTavrin::CanShowFull() const
{
    // Levels count from 0, so the first three levels give false.
    return CurrentLevel() >= 3 && AdControllerPresent();
}

const LevelData* DataManagerTavrin::CurrentLevelData() const
{
    if (!levelDatas || levelDatas->Datas.empty()) return nullptr;
    // CurrentLevel clamps to this same list, which is not empty here, so the index is in range.
    // The pointer leads into the vector and lasts only as long as its elements stay in place.
    return &levelDatas->Datas[static_cast<std::size_t>(CurrentLevel())];
}

DateTime DataManagerTavrin::TimeSpineFree() const
{
    return PlayerPrefsExtension::GetDateTime(Keys::FREE_SPIN_TIME_KEY, DateTime());
}

void DataManagerTavrin::SetTimeSpineFree(const DateTime& value)
{
    PlayerPrefsExtension::SetDateTime(Keys::FREE_SPIN_TIME_KEY, value);
}

std::int32_t DataManagerTavrin::SpinCount() const
{
    return PlayerPrefs::GetInt(Keys::SPIN_COUNT, 0);
}

void DataManagerTavrin::SetSpinCount(std::int32_t value)
{
    // Only the upper end is limited; the event carries the stored count, which can be lower than
    // the value asked for.
    const std::int32_t stored = std::min(value, ConstantsTavrin::MAX_SPIN_COUNT);
    PlayerPrefs::SetInt(Keys::SPIN_COUNT, stored);
    OnSpinCountChange.Invoke(stored);
}

std::int32_t DataManagerTavrin::TimeSpinLeft() const
{
    const TimeSpan elapsed = DateTime::Now() - TimeSpineFree();
    // Integer division truncates toward zero, as the whole-seconds rule wants.
    const std::int64_t seconds = elapsed.count() / DateTime::kTicksPerSecond;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // An elapsed time outside the int32 range, about 68 years in either direction, is counted as
    // INT32_MAX. A very old stored time therefore gives a large negative result, meaning that the
    // wait is over.
    const std::int64_t counted = seconds < kMin || seconds > kMax ? kMax : seconds;
    // A stored time decades ahead (a clock set back) makes the wait pass INT32_MAX; saturate it rather
    // than let it wrap round to "a free spin is there".
    return static_cast<std::int32_t>(std::clamp(ConstantsTavrin::TIME_DELAY_SPIN - counted, kMin, kMax));
}

bool DataManagerTavrin::CanVibrate() const
{
    return PlayerPrefsExtension::GetBool(Keys::CAN_VIBRATE, true);
}

void DataManagerTavrin::SetCanVibrate(bool value)
{
    PlayerPrefsExtension::SetBool(Keys::CAN_VIBRATE, value);
}

std::string DataManagerTavrin::CurrentRewardSkinID() const
{
    return PlayerPrefs::GetString(Keys::CURRENT_REWARD_SKIN_ID, "");
}

void DataManagerTavrin::SetCurrentRewardSkinID(std::string_view id)
{
    PlayerPrefs::SetString(Keys::CURRENT_REWARD_SKIN_ID, id);
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::CurrentSkinRewardData() const
{
    const std::string id = CurrentRewardSkinID();
    if (id.empty()) return nullptr;
    for (const auto& list : shopDatas) {
        // The saved ID does not say which kind it belongs to, so the first list that holds it
        // wins.
        if (auto found = list->Find(id)) return found;
    }
    return nullptr;
}

std::int32_t DataManagerTavrin::SkinRewardProgress() const
{
    return PlayerPrefs::GetInt(Keys::SKIN_REWARD_PROGRESS, 0);
}

void DataManagerTavrin::SetSkinRewardProgress(std::int32_t value)
{
    PlayerPrefs::SetInt(Keys::SKIN_REWARD_PROGRESS, value);
}

// --- operations ---

void DataManagerTavrin::ResetCurrentSkin()
{
    // Undoes a trial by equipping the last permanent choice again. curSkin is one record whatever
    // its kind, so the selections of other kinds stay as they are.
    if (curSkin) Equip(curSkin, true);
}

std::shared_ptr<ListShopDataTavrin> DataManagerTavrin::GetListShopData(InventoryType type) const
{
    for (const auto& list : shopDatas) {
        if (list && list->Type == type) return list;
    }
    return nullptr;
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::CurrentInventory(InventoryType type) const
{
    const auto list = GetListShopData(type);
    // Null when no list of this kind is loaded, so callers have to test the result even though an
    // ID is always selected.
    return list ? list->Find(SelectedEquipmentID(type)) : nullptr;
}

std::string DataManagerTavrin::SelectedEquipmentID(InventoryType type)
{
    // The same fallback ID serves every kind, whether or not the list of that kind has such a
    // record.
    return PlayerPrefs::GetString(Join(Keys::SELECTED_SKIN, ToString(type)), kDefaultSelection);
}

void DataManagerTavrin::Equip(const std::shared_ptr<ShopDataTavrin>& data, bool isPermanent)
{
    if (!data) {
        engine::Log::Error("DataManagerTavrin.Equip: no cosmetic given");
        return;
    }
    PlayerPrefs::SetString(Join(Keys::SELECTED_SKIN, ToString(data->Type)), data->ID);
    OnChangeSkin.Invoke();
    // A trial changes the stored selection only; curSkin keeps the cosmetic that ResetCurrentSkin
    // goes back to.
    if (isPermanent) curSkin = data;
}

void DataManagerTavrin::UnLockSkin(const std::shared_ptr<ShopDataTavrin>& data)
{
    if (!data) {
        engine::Log::Error("DataManagerTavrin.UnLockSkin: no cosmetic given");
        return;
    }
    // Saved before Equip, so listeners of OnChangeSkin already find the cosmetic unlocked.
    PlayerPrefsExtension::SetBool(UnlockKey(*data), true);
    Equip(data, true);
}

bool DataManagerTavrin::IsUnLockSkin(const ShopDataTavrin& data) const
{
    // The default skin is worn from the start, so it is the player's: never for sale, never a prize.
    return isHack || IsUnLockSkinStored(data) || (data.Type == InventoryType::Skin && data.ID == defaultSkinID);
}

// Looks at the saved flag alone: unlike IsUnLockSkin, it says no for the default skin and under
// isHack unless an unlock was really stored.
bool DataManagerTavrin::IsUnLockSkinStored(const ShopDataTavrin& data)
{
    return PlayerPrefsExtension::GetBool(UnlockKey(data), false);
}

void DataManagerTavrin::WatchSkin(const std::shared_ptr<ShopDataTavrin>& data)
{
    if (!data) {
        engine::Log::Error("DataManagerTavrin.WatchSkin: no cosmetic given");
        return;
    }
    const std::int32_t watched = NumWatchSkin(*data) + 1;
    PlayerPrefs::SetInt(WatchKey(*data), watched);
    // With NumWatch 3, the first two calls store 1 and 2, and the third stores 3, then unlocks and
    // equips. A NumWatch of 1 or less unlocks on the first call.
    if (watched >= data->NumWatch) UnLockSkin(data);
}

std::int32_t DataManagerTavrin::NumWatchSkin(const ShopDataTavrin& data)
{
    return PlayerPrefs::GetInt(WatchKey(data), 0);
}

std::string DataManagerTavrin::GetDefaultSkinID(InventoryType type) const
{
    return type == InventoryType::Skin ? defaultSkinID : std::string();
}

// A null list gives an empty result, so callers can pass a failed lookup straight in. Records keep
// their list order, which the best-prize draw depends on, and must not be null themselves.
std::vector<std::shared_ptr<ShopDataTavrin>> DataManagerTavrin::LockedOf(const ListShopDataTavrin* list) const
{
    std::vector<std::shared_ptr<ShopDataTavrin>> locked;
    if (list == nullptr) return locked;
    for (const auto& data : list->datas) {
        if (!IsUnLockSkin(*data)) locked.push_back(data);
    }
    return locked;
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::PickLocked(
    const std::vector<std::shared_ptr<ShopDataTavrin>>& candidates)
{
    auto chosen = RandomElement(candidates);
    // The ID is saved so that CurrentSkinRewardData can find the prize again later. With no
    // candidates, the ID saved before stays.
    if (chosen) SetCurrentRewardSkinID(chosen->ID);
    return chosen;
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::GetRandomSkinLocked()
{
    // The temporary shared pointer lives until the whole expression ends, so the list cannot
    // vanish while LockedOf walks it.
    return PickLocked(LockedOf(GetListShopData(InventoryType::Skin).get()));
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::GetRandomBestPrizeLocked()
{
    const int r = engine::Random::Range(0, 100);
    engine::Log::Info("random: " + std::to_string(r));
    // The draw runs from 0 to 99: 0 to 14 choose hats and 15 to 99 choose skins.
    const InventoryType type = r >= kBestPrizeHatChance ? InventoryType::Skin : InventoryType::Hat;
    const auto candidates = LockedOf(GetListShopData(type).get());
    engine::Log::Info("remainSkin: " + std::to_string(candidates.size()));
    // Indexes 0 and 1 are excluded, so at least three locked records are needed; five give index
    // 2, 3 or 4. A kind with too few yields null without trying the other kind, and the saved
    // reward ID is left alone.
    if (candidates.size() < 3) return nullptr;
    const int index = engine::Random::Range(kBestPrizeFirstIndex, static_cast<int>(candidates.size()));
    auto chosen = candidates[static_cast<std::size_t>(index)];
    SetCurrentRewardSkinID(chosen->ID);
    return chosen;
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::GetRandomSkinLockedAll()
{
    // All kinds are pooled before the draw, so chances follow the number of locked records: with
    // 10 skins and 2 hats locked, a hat comes up 2 times in 12.
    std::vector<std::shared_ptr<ShopDataTavrin>> candidates;
    for (const auto& list : shopDatas) {
        const auto locked = LockedOf(list.get());
        candidates.insert(candidates.end(), locked.begin(), locked.end());
    }
    return PickLocked(candidates);
}

std::shared_ptr<ShopDataTavrin> DataManagerTavrin::RandomOf(InventoryType type) const
{
    const auto list = GetListShopData(type);
    // Draws from the whole list, owned or locked, and saves nothing, unlike the prize draws.
    return list ? RandomElement(list->datas) : nullptr;
}

std::shared_ptr<PetDataTavrin> DataManagerTavrin::GetRandomPetData() const
{
    // The cast gives null for a record of another class as well as for an empty or missing list.
    return std::dynamic_pointer_cast<PetDataTavrin>(RandomOf(InventoryType::Pet));
}

std::shared_ptr<SkinDataTavrin> DataManagerTavrin::GetRandomSkinData() const
{
    return std::dynamic_pointer_cast<SkinDataTavrin>(RandomOf(InventoryType::Skin));
}

std::shared_ptr<HatDataTavrin> DataManagerTavrin::GetRandomHatData() const
{
    return std::dynamic_pointer_cast<HatDataTavrin>(RandomOf(InventoryType::Hat));
}

std::shared_ptr<CharacterDataTavrin> DataManagerTavrin::GetRandomSeekerCharacterData() const
{
    // Null until the first body has loaded; during loading the draw covers only the bodies taken
    // so far.
    return RandomElement(ghostCharacterDatas);
}

std::shared_ptr<WeaponDataTavrin> DataManagerTavrin::GetRandomWeaponData() const
{
    // LoadData does not fill listWeaponData, so isDataLoaded_ says nothing about it; a missing or
    // empty list gives null.
    return listWeaponData ? RandomElement(listWeaponData->listWeapon) : nullptr;
}
