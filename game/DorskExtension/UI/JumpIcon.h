#pragma once

#include "game/DorskExtension/Common/RecylableObject.h"

namespace engine::ui {
class Image;
}

namespace DorskExtension::UI {

// A pooled icon that pops out when spawned: fully opaque, it jumps (one hop of forceJump) to a random
// point within +-range in x and y of where it was spawned in timeJump seconds, fades out in
// timeFade, then hands itself back to the pool. Unscaled time; the tweens carry this component's
// instance id and a new spawn kills those of the previous one.
class JumpIcon : public Common::RecylableObject {
public:
    void OnSpawn() override;

    // Defaults to the Image on the same object.
    engine::ui::Image* mainImage = nullptr;
    float range = 50.f;  // world units (pixels on a screen canvas)
    float forceJump = 25.f;
    float timeJump = 0.3f;  // seconds
    float timeFade = 0.5f;  // seconds
};

}  // namespace DorskExtension::UI
