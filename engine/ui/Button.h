#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A control that raises onClick when a pointer presses and releases over it, through the event
// system only. While not interactable it still swallows the click and raises nothing.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
