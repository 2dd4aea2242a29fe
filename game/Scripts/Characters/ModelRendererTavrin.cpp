/*
 * Changes a model's look by walking two parallel lists, the renderers and their material
 * instances. Awake fills both, and AddRenderer and RemoveRenderer keep them in step. Textures and
 * layers are applied through the renderers, visibility through the stored materials, and each loop
 * skips entries that no longer exist.
 */
#include "game/Scripts/Characters/ModelRendererTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"

void ModelRendererTavrin::Awake()
{
    // The object's own renderer first, then the whole subtree, which lists it a second time; callers
    // rely on the indices of this order.
    mainRenderers.clear();
    tempMaterials.clear();
    if (auto* own = GetComponent<engine::Renderer>()) {
        mainRenderers.emplace_back(own);
    } else {
        // Only logged: the list then begins with the descendants, so fixed indices point at other
        // renderers than usual.
        engine::Log::Error("ModelRendererTavrin on '" + name() + "': no renderer on its own object");
    }
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>())
        mainRenderers.emplace_back(renderer);
    // Filled in the order of the finished renderer list, so index i means the same renderer in
    // both. A model with its own renderer and two child renderers gets four entries: own, own,
    // child, child.
    for (const auto& renderer : mainRenderers) tempMaterials.push_back(renderer->material());
}

void ModelRendererTavrin::OnEnable()
{
    if (enabledOnce) return;
    enabledOnce = true;
    TurnOnOffScan(false);
}

void ModelRendererTavrin::SetRendererMainTexture(const std::shared_ptr<engine::Texture>& texture)
{
    for (const auto& renderer : mainRenderers) {
        if (renderer) renderer->material()->SetTexture("_BaseMap", texture);
    }
}

void ModelRendererTavrin::TurnOnOffScan(bool isVisible)
{
    const int layer = isVisible ? LayerConstantsTavrin::ALWAY_ON_TOP : LayerConstantsTavrin::DEFAULT;
    for (const auto& renderer : mainRenderers) {
        if (renderer) renderer->gameObject().SetLayer(layer);
    }
}

void ModelRendererTavrin::AddRenderer(engine::Renderer* renderer)
{
    if (!renderer) {
        engine::Log::Error("ModelRendererTavrin on '" + name() + "': cannot add a missing renderer");
        return;
    }
    // Duplicates are not checked, so a renderer added twice needs two removals. Both appends
    // belong together, or the indices drift apart.
    mainRenderers.emplace_back(renderer);
    tempMaterials.push_back(renderer->material());
}

void ModelRendererTavrin::RemoveRenderer(engine::Renderer* renderer)
{
    if (renderer) {
        const int id = renderer->GetInstanceID();
        for (size_t i = 0; i < mainRenderers.size(); ++i) {
            // An entry whose renderer is gone tests false and is stepped over, since its id can no
            // longer be read. With own, own, child and one added renderer, removing the added one
            // erases index 3 in both lists and leaves the earlier indices as they were.
            if (mainRenderers[i] && mainRenderers[i]->GetInstanceID() == id) {
                mainRenderers.erase(mainRenderers.begin() + static_cast<std::ptrdiff_t>(i));
                tempMaterials.erase(tempMaterials.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Removing past the list would corrupt both lists; the caller only ever removes what it added.
    engine::Log::Error("ModelRendererTavrin on '" + name() + "': the renderer to remove is not listed");
}

void ModelRendererTavrin::SetVisible(bool isVisible)
{
    // Works on the materials stored at listing time, so one assigned to a renderer later is not
    // reached.
    for (size_t i = 0; i < tempMaterials.size(); ++i) {
        if (tempMaterials[i]) ApplyLook(*tempMaterials[i], isVisible);
    }
}

void ModelRendererTavrin::ApplyLook(engine::Material& material, bool isVisible)
{
    if (isVisible) {
        material.SetFloat("_Surface", 0.f);
        // One and Zero make the new colour replace the pixel behind it completely.
        material.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::One));
        material.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::Zero));
        material.SetInt("_ZWrite", 1);
        material.DisableKeyword("_ALPHATEST_ON");
        material.DisableKeyword("_ALPHABLEND_ON");
        material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
        material.SetRenderQueue(engine::Material::kQueueFromShader);
    } else {
        material.SetFloat("_Surface", 1.f);
        material.SetColor("_BaseColor", engine::Color(1.f, 1.f, 1.f, kSeeThroughAlpha));
        // Premultiplied blending adds the source to the background times (1 - alpha): at alpha 0.3
        // the background keeps 0.7 of its strength.
        material.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::One));
        material.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::OneMinusSrcAlpha));
        // With depth writes on, a see-through surface could hide things drawn after it that lie
        // behind it.
        material.SetInt("_ZWrite", 0);
        material.DisableKeyword("_ALPHATEST_ON");
        material.DisableKeyword("_ALPHABLEND_ON");
        material.EnableKeyword("_ALPHAPREMULTIPLY_ON");
        material.SetRenderQueue(kSeeThroughQueue);
    }
}
