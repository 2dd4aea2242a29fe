#pragma once

#include "engine/core/Behaviour.h"

// The phone's back button: Escape on a keyboard, B or Back on a controller (the window reports both
// as Escape). Each press goes to the open screen on top, which closes itself, pauses a match or asks
// before quitting; a screen that does not take it leaves the press unused.
class BackKeyTavrin : public engine::Behaviour {
public:
    void Update() override;
};
