#pragma once

namespace content {

// The first form of the home screen ("HomeGUI": level and the way into a match), registered as a
// screen template under "GUI/<name>". Canvases use a 1080 x 1920 reference. The screens around play
// are in HudScreens.
void RegisterMatchScreens();

}  // namespace content
