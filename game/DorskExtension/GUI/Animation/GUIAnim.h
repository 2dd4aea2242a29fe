#pragma once

#include "engine/core/Behaviour.h"
#include "game/DorskExtension/GUI/GUITypes.h"

namespace DorskExtension::GUI::Animation {

// The open/close animation of a screen. Open and Close play the move and call finish once it is
// done. The base class does nothing and never calls finish, so a screen whose anim is a bare GUIAnim
// never completes its open or close: animated screens use SlideAnim.
class GUIAnim : public engine::Behaviour {
public:
    virtual void Open(GUIAction finish);
    virtual void Close(GUIAction finish);
};

}  // namespace DorskExtension::GUI::Animation
