#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Transform;
}

// The aiming area: a finger dragged on it raises OnChangeInput with its movement in screen pixels
// each time it moves. While a finger is down, `target` sits under upperTrans (so it is above the
// other controls), otherwise under belowTrans.
class RotationInputTavrin : public engine::Behaviour,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IPointerMoveHandler {
public:
    // Pointer movement in screen pixels (origin bottom-left, so up is +y).
    static inline engine::Signal<engine::Vector2> OnChangeInput;

    void OnEnable() override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerMove(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    bool IsTouched() const { return isTouched; }

    // --- scene values ---
    engine::Transform* target = nullptr;
    engine::Transform* upperTrans = nullptr;
    engine::Transform* belowTrans = nullptr;

private:
    void ParentTarget(engine::Transform* parent);

    bool isTouched = false;
    engine::Vector2 lastTouchPosition{0.f};
    int pointerId = 0;
};
