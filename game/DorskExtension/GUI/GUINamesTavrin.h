#pragma once

#include <string>
#include <string_view>

#include "game/DorskExtension/GUI/GUITypes.h"

// The screen names: each is the screen's cache key and its template's resource name under "GUI/".
class GUINamesTavrin {
public:
    static inline const std::string GamePlay = "GamePlayGUI";
    static inline const std::string Home = "HomeGUI";
    static inline const std::string Loading = "LoadingGUI";
    static inline const std::string LuckySpin = "LuckySpinGUI";
    static inline const std::string Setting = "SettingGUI";
    static inline const std::string SelectTeam = "SelectTeamGUI";
    static inline const std::string Rate = "RateGUI";
    static inline const std::string Shop = "ShopGUI";
    static inline const std::string Reward = "RewardGUI";
    static inline const std::string Win = "WinGUI";
    static inline const std::string Lose = "LoseGUI";
    static inline const std::string Prize = "PrizeGUI";
    static inline const std::string ShowRole = "ShowRoleGUI";
    static inline const std::string SpinReward = "SpinRewardGUI";
    static inline const std::string Pause = "PauseGUI";
    // Asks before the game quits (the back button on the home screen).
    static inline const std::string Quit = "QuitGUI";

    // The stacking band of a screen: the match HUD at the bottom, the reward, rating, prize board,
    // spin result and quit pop-ups above the ordinary screens. Any other name (unknown ones included) is an
    // ordinary screen.
    static DorskExtension::GUI::GUILayer LayerOf(std::string_view guiName);
};
