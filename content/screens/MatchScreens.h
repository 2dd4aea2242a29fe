#pragma once

namespace content {

// The first forms of the home screen ("HomeGUI": level and the way into a match) and the prize board
// ("PrizeGUI"), registered as screen templates under "GUI/<name>". Canvases use a 1080 x 1920
// reference. The screens around play are in HudScreens.
void RegisterMatchScreens();

}  // namespace content
