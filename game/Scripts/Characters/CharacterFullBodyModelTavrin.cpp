/*
 * Swaps the hat on a body model and keeps the renderer controller's list in step. The old hat is
 * always removed first, so a failed change ends bareheaded.
 */
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Data/HatDataTavrin.h"

void CharacterFullBodyModelTavrin::SetHat(const HatDataTavrin* data)
{
    if (engine::GameObject* hat = currentHat.Get()) {
        // The renderer must leave the list now: the object itself only goes at the end of the frame.
        if (auto* renderer = hat->GetComponentInChildren<engine::Renderer>(); renderer && mainRenderer)
            mainRenderer->RemoveRenderer(renderer);
        engine::Object::Destroy(hat);
    }
    // Cleared by hand because the destroyed object lasts until the end of the frame, and the early
    // returns below would otherwise leave it as the current hat.
    currentHat = nullptr;
    if (!data) return;
    if (!data->Model) {
        engine::Log::Error("CharacterFullBodyModelTavrin '" + name() + "': the hat '" + data->ID +
                           "' has no model");
        return;
    }
    engine::GameObject& hat = gameObject().world().Instantiate(*data->Model, hatParent);
    currentHat = &hat;
    if (auto* renderer = hat.GetComponentInChildren<engine::Renderer>(); renderer && mainRenderer)
        mainRenderer->AddRenderer(renderer);
}
