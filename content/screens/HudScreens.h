#pragma once

namespace content {

// The screens around play, registered as screen templates under "GUI/<name>": "SelectTeamGUI" (the role
// choice), "ShowRoleGUI" (the reveal), "GamePlayGUI" (the match screen with the stick and the aiming
// area), "WinGUI", "LoseGUI" and "RewardGUI". Laid out on the 1080 x 1920 reference: everything hangs
// from the canvas's edges or centre, so wider or taller windows only add room between the groups.
void RegisterHudScreens();

}  // namespace content
