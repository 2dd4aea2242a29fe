#pragma once

namespace content {

// The first forms of the screens a match opens, registered as screen templates under "GUI/<name>":
// "HomeGUI" (level and the way into a match), "ShowRoleGUI" (the role reveal), "GamePlayGUI" (timer,
// joystick area on the lower left, aiming by dragging anywhere else, two pack buttons on the lower
// right), "WinGUI", "LoseGUI" and "PrizeGUI". Canvases use a 1080 x 1920 reference.
void RegisterMatchScreens();

}  // namespace content
