#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace DorskExtension::DevTools {

// Holds where screenshots were meant to go: "D:/Screenshots <product name>/". Nothing reads it.
class TakeScreenShot : public engine::Behaviour {
public:
    TakeScreenShot();

    std::string path;
};

}  // namespace DorskExtension::DevTools
