/*
 * Connects the home buttons to purchases, matches and other screens, and paints the level, keys
 * and upgrades from the data store. SetUp wires navigation and the key listener, Start wires the
 * upgrades, and OnOpen stamps the time that Ready measures against. Purchases, play and navigation
 * all pass through Ready first. A purchase does not repaint anything itself: it changes the store,
 * whose change events lead back to ShowUpgrades. Those listeners hold a raw pointer to this
 * screen, so OnDestroy must remove them.
 */
#include "game/Scripts/GUI/HomeGUITavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"
#include "game/Scripts/Services/MaxMediationController.h"

using DorskExtension::GUI::GUIController;

namespace {

constexpr std::int32_t kKeysToOpenBoard = 3;

// Accepts null, since the callers pass the result of Ref::Get and a button may be absent from the
// scene.
void Show(engine::ui::Button* button, bool shown)
{
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void HomeGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (spinButton)
        spinButton->onClick.Add(this, [this] {
            GoTo("kelvornbtn_luckySpin", "open_spin", GUINamesTavrin::LuckySpin,
                 DorskExtension::GUI::GUIParams{GUINamesTavrin::Home});
        });
    if (settingButton)
        settingButton->onClick.Add(this, [this] { GoTo("kelvornbtn_setting", "open_setting", GUINamesTavrin::Setting, {}); });
    if (shopButton)
        shopButton->onClick.Add(this, [this] { GoTo("kelvornbtn_shop", "open_shop", GUINamesTavrin::Shop, {}); });
    if (playButton) playButton->onClick.Add(this, [this] { OnClickPlay(); });
    if (testAds)
        testAds->onClick.Add(this, [] {
            if (MaxMediationController* ads = MaxMediationController::Ins()) ads->ShowMediationDebugger();
        });
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnKeyChange.Add(this, [this] { ShowKeys(); });
    // Paints the row once now; later repaints come from the listener added above.
    ShowKeys();
}

void HomeGUITavrin::Start()
{
    if (upgradeMoveSpeedButton) upgradeMoveSpeedButton->onClick.Add(this, [this] { BuyWithCoins(true); });
    if (upgradeAttackSpeedButton) upgradeAttackSpeedButton->onClick.Add(this, [this] { BuyWithCoins(false); });
    if (upgradeMoveSpeedWithAdsButton) upgradeMoveSpeedWithAdsButton->onClick.Add(this, [this] { BuyWithAds(true); });
    if (upgradeAttackSpeedWithAdsButton)
        upgradeAttackSpeedWithAdsButton->onClick.Add(this, [this] { BuyWithAds(false); });
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) {
        data->OnMoveSpeedLevelChange.Add(this, [this] { ShowUpgrades(); });
        data->OnAttackSpeedLevelChange.Add(this, [this] { ShowUpgrades(); });
        // Coins won elsewhere (the spin, the prize board) may now pay an upgrade.
        data->OnCoinChange.Add(this, [this] { ShowUpgrades(); });
    }
    // Gives the buttons their first state without waiting for a store event.
    ShowUpgrades();
}

void HomeGUITavrin::OnDestroy()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) {
        data->OnKeyChange.RemoveAll(this);
        data->OnMoveSpeedLevelChange.RemoveAll(this);
        data->OnAttackSpeedLevelChange.RemoveAll(this);
        data->OnCoinChange.RemoveAll(this);
    }
}

bool HomeGUITavrin::Ready() const
{
    // Unscaled time keeps the delay the same length whatever the game's time scale is. Opened at
    // 10.0, a tap at 10.2 is ignored and one at 10.4 counts.
    return isOpenning && engine::Time::unscaledTime() - openedAt_ >= kSettleSeconds;
}

void HomeGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    // Clears a departure left pending from an earlier opening, which would otherwise block GoTo.
    leaving_ = false;
    openedAt_ = engine::Time::unscaledTime();
    if (AudioManager* audio = AudioManager::Ins(); audio && bgAudioClip) audio->ChangeBGMusic(bgAudioClip);
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Tested on each opening, so the board comes up again for as long as the store holds 3 keys or
    // more. Home is not closed here.
    if (data && data->Key() >= kKeysToOpenBoard) {
        if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Prize);
    }
    // No level has index -1, so ShowLevel rewrites the label even if the level is the same as last
    // time.
    shownLevel_ = -1;
    ShowLevel();
    ShowUpgrades();
}

void HomeGUITavrin::Update()
{
    // A win advances the level while the screen opens.
    ShowLevel();
    // The K shortcut opens the prize board without any keys, and only when the run settings allow
    // development keys.
    if (RunSettingsTavrin::Of(gameObject().world()).developmentKeys && engine::Input::GetKeyDown(engine::KeyCode::K)) {
        if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Prize);
    }
}

bool HomeGUITavrin::OnBack()
{
    if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Quit);
    return true;
}

void HomeGUITavrin::Set30Fps() { engine::Time::SetTargetFrameRate(30); }
void HomeGUITavrin::Set40Fps() { engine::Time::SetTargetFrameRate(40); }
void HomeGUITavrin::Set50Fps() { engine::Time::SetTargetFrameRate(50); }
void HomeGUITavrin::Set60Fps() { engine::Time::SetTargetFrameRate(60); }

void HomeGUITavrin::ShowLevel()
{
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // The match's level follows a --level choice; the store's is the saved progress.
    const std::int32_t index = match ? match->CurrentLevelIndex() : data ? data->CurrentLevel() : 0;
    // This runs every frame, so the label's string is built only when the index changes. Indexes
    // start at 0: index 4 reads "Level 5".
    if (index == shownLevel_) return;
    shownLevel_ = index;
    if (levelText) levelText->SetText("Level " + std::to_string(index + 1));
}

void HomeGUITavrin::ShowKeys()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const std::int32_t keys = data ? data->Key() : 0;
    // Both sprites are needed, as either may be picked below; with fewer the icons keep what they
    // show.
    if (keySprites.size() < 2) return;
    // Icons fill from the left: with 2 keys and 3 icons, icons 0 and 1 show a key and icon 2 the
    // empty slot.
    for (size_t i = 0; i < keyIcons.size(); ++i) {
        // More keys than icons: the row is simply full.
        if (keyIcons[i]) keyIcons[i]->SetSprite(keySprites[static_cast<std::int32_t>(i) < keys ? 1 : 0]);
    }
}

// Repaints both stats on any change, because they share one coin balance: paying for one can make
// the other too expensive.
void HomeGUITavrin::ShowUpgrades()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data) return;
    ShowUpgrade(data->MoveSpeedLevel(), {upgradeMoveSpeedButton.Get(), upgradeMoveSpeedWithAdsButton.Get(),
                                         moveSpeedLvText.Get(), moveSpeedPriceText.Get()});
    ShowUpgrade(data->AttackSpeedLevel(), {upgradeAttackSpeedButton.Get(), upgradeAttackSpeedWithAdsButton.Get(),
                                           attackSpeedLvText.Get(), attackSpeedPriceText.Get()});
}

void HomeGUITavrin::ShowUpgrade(std::int32_t level, const Upgrade& upgrade)
{
    if (level >= kMaxLevel) {
        if (upgrade.levelText) upgrade.levelText->SetText("Lv Max");
        Show(upgrade.coinButton, false);
        Show(upgrade.adsButton, false);
        return;
    }
    const std::int32_t price = DataManagerTavrin::UpgradePrice(level);
    if (upgrade.levelText) upgrade.levelText->SetText("Lv" + std::to_string(level + 1));
    if (upgrade.priceText) upgrade.priceText->SetText(std::to_string(price));
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // A balance equal to the price is enough. At level 2 the price is 300, so 300 coins show the
    // coin button and 299 the advertisement button.
    const bool affordable = data && data->Coin() >= price;
    Show(upgrade.coinButton, affordable);
    Show(upgrade.adsButton, !affordable);
}

// The flag picks the stat: true for move speed, false for attack speed. The event is sent only
// after the store confirms the purchase, so failed attempts are not counted.
void HomeGUITavrin::BuyWithCoins(bool moveSpeed)
{
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!Ready() || !data) return;
    // One write takes the coins and raises the level; a short balance buys nothing.
    const bool bought = moveSpeed ? data->BuyMoveSpeedLevel() : data->BuyAttackSpeedLevel();
    if (bought) GameEventsTavrin::Send(moveSpeed ? "kelvornbtn_upgrade_coin_moveSpeed" : "kelvornbtn_upgrade_coin_atkSpeed");
}

void HomeGUITavrin::BuyWithAds(bool moveSpeed)
{
    if (!Ready()) return;
    // Sent on the tap, before the advertisement, so it counts requests and not finished upgrades.
    GameEventsTavrin::Send(moveSpeed ? "kelvornbtn_upgrade_ads_moveSpeed" : "kelvornbtn_upgrade_ads_atkSpeed");
    // The callback captures only the flag and looks the store up again, so the reward does not
    // depend on this screen still existing.
    GameEventsTavrin::AfterRewarded(moveSpeed ? "UpgradeMoveSpeed" : "UpgradeAtkSpeed", [moveSpeed] {
        DataManagerTavrin* data = DataManagerTavrin::Ins();
        if (!data) return;
        // The level is read when the reward arrives, not at the tap, since it may have changed
        // meanwhile. The check below keeps it from passing kMaxLevel: 8 becomes 9, and 9 stays.
        const std::int32_t level = moveSpeed ? data->MoveSpeedLevel() : data->AttackSpeedLevel();
        if (level >= kMaxLevel) return;
        if (moveSpeed) {
            data->SetMoveSpeedLevel(level + 1);
        } else {
            data->SetAttackSpeedLevel(level + 1);
        }
    });
}

// Normal levels go on to the team choice, while a tutorial, or no level data at all, goes straight
// to Play. Every check comes before Close, so a tap that cannot proceed leaves home open.
void HomeGUITavrin::OnClickPlay()
{
    if (!Ready()) return;
    GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    const LevelData* level = match ? match->CurrentLevelData() : nullptr;
    if (level && !level->IsTutorial) {
        // The match must be built on the loaded map before a role can be chosen.
        GUIController* screens = GUIController::Ins();
        if (!screens || !match->CurrentMap()) return;
        GameEventsTavrin::PlayButtonClick();
        Close(nullptr);
        screens->ShowGUI(GUINamesTavrin::SelectTeam);
        return;
    }
    // A tutorial level plays its own role.
    Play(level ? level->PlayerTeam : Team::Hider);
}

// Public, so it repeats the Ready and map checks instead of relying on OnClickPlay having made
// them.
void HomeGUITavrin::Play(Team team)
{
    if (!Ready()) return;
    GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    // The match must be built on the loaded map before a role can be given.
    if (!match || !match->CurrentMap()) return;
    GameEventsTavrin::PlayButtonClick();
    Close(nullptr);
    if (team == Team::Seeker) {
        match->StartPlayWithSeekerRole();
    } else {
        match->StartPlayWithHiderRole(false);
    }
}

// Leaves home for another screen, with an interstitial in between when the store allows one. The
// event is sent for each accepted tap, whether or not an advertisement follows.
void HomeGUITavrin::GoTo(const char* event, const char* placement, const std::string& screen,
                         const DorskExtension::GUI::GUIParams& params)
{
    if (!Ready() || leaving_) return;
    // Blocks further taps while an interstitial is pending, which would otherwise queue a second
    // departure.
    leaving_ = true;
    GameEventsTavrin::Send(event);
    engine::Ref<HomeGUITavrin> self(this);
    // May run long after this call returns, so the screen name and parameters are copied, and home
    // is held through a Ref that is tested before use. If home is gone, nothing opens.
    auto go = [self, screen, params] {
        HomeGUITavrin* home = self.Get();
        if (!home) return;
        home->leaving_ = false;
        home->Close(nullptr);
        if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(screen, params);
    };
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (data && data->CanShowFull()) {
        GameEventsTavrin::AfterInterstitial(placement, go);
    } else {
        go();
    }
}
