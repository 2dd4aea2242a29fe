#pragma once

// Physics and render layer numbers (0..31).
struct LayerConstantsTavrin {
    // Character renderers while scan is off.
    static constexpr int DEFAULT = 0;
    // The player as a hider; what seekers attack.
    static constexpr int HIDER_LAYER = 6;
    // The player as the seeker; what an armed hider attacks.
    static constexpr int SEEKER_LAYER = 7;
    // Walls and obstacles; in every attack mask so rays stop at walls.
    static constexpr int OBSTACLE_LAYER = 8;
    // Breakable boxes and items.
    static constexpr int ITEM_LAYER = 9;
    // Character renderers while scan is on, drawn above walls.
    static constexpr int ALWAY_ON_TOP = 10;
};
