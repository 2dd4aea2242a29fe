#pragma once

#include "engine/core/Behaviour.h"

namespace DorskExtension {

// Lays out its children in a row or column (template settings below).
class ObjectsSort : public engine::Behaviour {
public:
    void Sort();

    float distanceBetweenList = 1.f;
    bool isHorizontal = true;
};

}  // namespace DorskExtension
