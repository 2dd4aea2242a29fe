#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/DorskExtension/GUI/BaseGUI.h"
#include "game/Scripts/Match/Team.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The home screen ("HomeGUI") between matches, over the map's overview: the level, the keys towards
// the prize board (which opens over home at 3 keys), the two upgrades bought with coins or a rewarded
// advertisement, and the ways to play, to the lucky spin, the settings and the shop. The back button
// asks before quitting.
//
// Upgrades: level L (0 to 9) of a stat shows "Lv" + (L + 1) and costs (L + 1) x 100 coins; at 9 it
// reads "Lv Max" and offers nothing. Below it, the coin button shows when the balance pays the price,
// the advertisement button otherwise, never both.
class HomeGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    static constexpr std::int32_t kMaxLevel = 9;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnBack() override;

    void Set30Fps();
    void Set40Fps();
    void Set50Fps();
    void Set60Fps();
    // Into a match in that role, once the level's match is built.
    void Play(Team team);

    engine::Ref<engine::ui::Button> spinButton;
    engine::Ref<engine::ui::Button> settingButton;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Button> playButton;
    engine::Ref<engine::ui::Button> upgradeMoveSpeedButton;
    engine::Ref<engine::ui::Button> upgradeAttackSpeedButton;
    engine::Ref<engine::ui::Button> upgradeMoveSpeedWithAdsButton;
    engine::Ref<engine::ui::Button> upgradeAttackSpeedWithAdsButton;
    // Opens the ad service's debugging view; may be absent.
    engine::Ref<engine::ui::Button> testAds;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> moveSpeedLvText;
    engine::Ref<engine::ui::Text> attackSpeedLvText;
    engine::Ref<engine::ui::Text> moveSpeedPriceText;
    engine::Ref<engine::ui::Text> attackSpeedPriceText;
    std::vector<engine::Ref<engine::ui::Image>> keyIcons;
    // [0] empty slot, [1] a key.
    std::vector<engine::ui::Sprite> keySprites;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    struct Upgrade {
        engine::ui::Button* coinButton;
        engine::ui::Button* adsButton;
        engine::ui::Text* levelText;
        engine::ui::Text* priceText;
    };
    void ShowKeys();
    void ShowUpgrades();
    void ShowUpgrade(std::int32_t level, const Upgrade& upgrade);
    void ShowLevel();
    void OnClickPlay();
    void BuyWithCoins(bool moveSpeed);
    void BuyWithAds(bool moveSpeed);
    // Through an interstitial from the fourth level on, then home closes and the screen opens.
    void GoTo(const char* event, const char* placement, const std::string& screen,
              const DorskExtension::GUI::GUIParams& params);

    // Home opens at once under the finger that closed the screen before; that tap's twin must not
    // start anything.
    static constexpr double kSettleSeconds = 0.3;
    bool Ready() const;

    double openedAt_ = 0.0;
    std::int32_t shownLevel_ = -1;
    bool leaving_ = false;
};
