#pragma once

namespace engine {
class GameObject;
}

namespace DorskExtension::UI::Animation {

// Fades of interface objects, linear, on game time.
class AnimHelper {
public:
    // Kills the running tweens of obj (those targeting the object, its transform, or its image, text
    // or outline), then fades obj and each of its direct children (one level) with Fade.
    static void FadeAll(engine::GameObject& obj, float originalAlpha, float targetAlpha, float time);
    // Nothing when the object's name contains "non_fade". Otherwise the text, the outline's effect
    // colour and the image on obj each get alpha originalAlpha, then fade to targetAlpha in time seconds.
    static void Fade(engine::GameObject& obj, float originalAlpha, float targetAlpha, float time);
};

}  // namespace DorskExtension::UI::Animation
