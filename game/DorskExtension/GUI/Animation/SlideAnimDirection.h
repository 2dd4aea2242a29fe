#pragma once

// The side a screen slides in from or out to.
enum class SlideAnimDirection {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};
