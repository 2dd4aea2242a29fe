#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine {
class MeshRenderer;
}

namespace DorskExtension::UI {

// Pulses the alpha of a world-space picture between `fade` and `fadeFull` (in-out sine, unscaled).
// The picture is a MeshRenderer (a textured quad): its own material's base colour alpha is faded,
// so the material must be a see-through one for the alpha to show.
class FadingSpriteRenderer : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;

    // Stops any running pulse, sets the alpha to `fade` and pulses `loop` times (-1 for ever): up to
    // fadeFull in timeDo, then back to fade in timeDo2. Its id is this component's instance id.
    void PlayEffect(int loop);
    // Kills the pulse (by that id) and leaves the alpha at fadeFull.
    void StopEffect();

    // Current alpha of the picture (0 without one).
    float alpha() const;

    bool isAutoPlay = true;
    bool isCollide = false;  // not used
    // Defaults to the MeshRenderer on the same object.
    engine::MeshRenderer* mainSR = nullptr;
    float timeDo = 1.f;   // seconds
    float timeDo2 = 1.f;  // seconds
    float fadeFull = 1.f;
    float fade = 0.5f;
    int loop = -1;

private:
    void SetAlpha(float value);

    engine::Sequence sequence;
};

}  // namespace DorskExtension::UI
