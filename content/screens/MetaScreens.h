#pragma once

#include "engine/core/World.h"

namespace content {

// The screens around the matches, registered as screen templates under "GUI/<name>": "HomeGUI" (level,
// keys, coins, upgrades, the way into a match and to the other screens), "ShopGUI", "LuckySpinGUI",
// "SpinRewardGUI", "PrizeGUI", "SettingGUI", "PauseGUI", "RateGUI" and "QuitGUI".
void RegisterMetaScreens();

// The loading view of the start-up scene: a full-screen canvas above every screen with the title and
// the progress bar.
void AddLoadingView(engine::World& world);

}  // namespace content
