#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace content {

// Icons and interface pictures drawn from flat shapes (128 x 128, transparent around the shape).
// Names are those of the catalogue records ("Skins/Aang", "Hats/Crown", "Pets/Slime", "Weapons/Bat",
// "Characters/GhostClassic/Avatar" ...) plus the interface set under "UI/": Circle, RoundedRect,
// Button, ButtonBlue, Panel, Star, Arrow, Coin, Key, Lock, Ghost, Human, JoystickRing, JoystickKnob,
// RadialRing. RoundedRect, Panel, Button and ButtonBlue carry a slicing border for sliced images.
class ArtSprites {
public:
    static constexpr int kSize = 128;

    static const std::vector<std::string>& Names();
    // The picture for a name of Names(); an unknown name gets a question-mark tile and logs a warning.
    static std::shared_ptr<engine::Sprite> Draw(const std::string& name);
};

}  // namespace content
