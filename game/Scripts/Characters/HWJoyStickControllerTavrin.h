#pragma once

#include "game/Scripts/Characters/JoyStickController.h"

// The match's joystick, with four arrows around the stick of which the one nearest the push shows.
class HWJoyStickControllerTavrin : public JoyStickController {
public:
    // The base, the arrows hidden, OnChange attached to OnChangeMoveInput.
    void Init() override;
    void OnDestroy() override;
    // The stick is hidden until a finger presses.
    void Start() override;
    void OnPointerDownCallback() override;
    void OnPointerUpCallback() override;

    // Shows exactly one arrow for a push beyond 0.01 on either axis: Top or Bot when the vertical part
    // is the larger, otherwise (ties included) Left or Right; none for a smaller push.
    void OnChange(engine::Vector2 delta);

    // --- scene values ---
    engine::GameObject* Top = nullptr;
    engine::GameObject* Right = nullptr;
    engine::GameObject* Left = nullptr;
    engine::GameObject* Bot = nullptr;

private:
    void HideIndicators();
};
