/*
 * Both defaults drop the finish they receive without calling it.
 */
#include "game/DorskExtension/GUI/Animation/GUIAnim.h"

namespace DorskExtension::GUI::Animation {

void GUIAnim::Open(GUIAction) {}

void GUIAnim::Close(GUIAction) {}

}  // namespace DorskExtension::GUI::Animation
