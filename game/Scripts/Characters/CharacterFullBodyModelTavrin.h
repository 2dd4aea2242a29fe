#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Characters/CharacterModelTavrin.h"

class HatDataTavrin;

// The model seen from outside (every bot, and the player before play and on a win): a model with a
// hat slot. Hats are not pooled: they live and die with the slot.
class CharacterFullBodyModelTavrin : public CharacterModelTavrin {
public:
    // Destroys the worn hat and drops its first renderer from the renderer controller; then, when data
    // is given, a copy of data.Model goes under hatParent, becomes the current hat, and its first
    // renderer joins the controller (so the scan highlight and the see-through look reach it). Null
    // data leaves the model bareheaded.
    void SetHat(const HatDataTavrin* data);

    engine::GameObject* CurrentHat() const { return currentHat.Get(); }

    // Template setting: where a hat is attached.
    engine::Transform* hatParent = nullptr;

private:
    engine::Ref<engine::GameObject> currentHat;
};
