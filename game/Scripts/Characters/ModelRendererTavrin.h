#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// The renderer controller of a model: skins, the scan highlight and the see-through look go through
// it. Every operation works on the renderers' own material instances, never on shared materials.
//
// The list is built when the component is created: the renderer on this object, then every renderer
// on this object and its descendants (so this object's renderer is listed twice). The object is
// expected to carry a renderer of its own.
class ModelRendererTavrin : public engine::Behaviour {
public:
    // Render queue and blend values of the see-through look.
    static constexpr int kSeeThroughQueue = engine::Material::kQueueTransparent;
    static constexpr float kSeeThroughAlpha = 0.3f;

    void Awake() override;
    // The first enabling switches the scan highlight off; later ones keep what was last set.
    void OnEnable() override;

    // Sets "_BaseMap" on every listed renderer's material instance (how skins are applied).
    void SetRendererMainTexture(const std::shared_ptr<engine::Texture>& texture);
    // Layer 10 (always on top) for the object of every listed renderer when true, layer 0 otherwise.
    void TurnOnOffScan(bool isVisible);
    // Appends the renderer and its material instance; null is refused with an error.
    void AddRenderer(engine::Renderer* renderer);
    // Removes the first entry with the renderer's instance id from both lists. A renderer that is not
    // listed changes nothing and logs one error.
    void RemoveRenderer(engine::Renderer* renderer);
    // true: the normal (opaque) look; false: premultiplied see-through at 30 % with depth writes off.
    // The see-through look tints white and the normal look does not restore an earlier tint.
    void SetVisible(bool isVisible);

    const std::vector<engine::Ref<engine::Renderer>>& MainRenderers() const { return mainRenderers; }
    const std::vector<engine::MaterialRef>& TempMaterials() const { return tempMaterials; }

private:
    static void ApplyLook(engine::Material& material, bool isVisible);

    // Parallel lists: entry i of tempMaterials is the material instance of renderer i. Entries are
    // weak so a renderer destroyed with its object is skipped instead of dangling.
    std::vector<engine::Ref<engine::Renderer>> mainRenderers;
    std::vector<engine::MaterialRef> tempMaterials;
    bool enabledOnce = false;
};
