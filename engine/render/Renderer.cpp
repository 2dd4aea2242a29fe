/*
 * Keeps a renderer's material slots and ties its registration to being enabled. instanced_ runs
 * parallel to materials_: true means the slot already holds this renderer's own material, so the
 * two must change together.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialRef> materials)
{
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialRef material)
{
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void Renderer::EnsureInstance(size_t slot)
{
    if (instanced_[slot]) return;
    // A copy per renderer, so the game can tint or fade one character without touching the others.
    materials_[slot] = materials_[slot] ? materials_[slot]->CreateInstance() : Material::Create();
    instanced_[slot] = true;
}

MaterialRef Renderer::material()
{
    // An empty list gains a null slot first, which EnsureInstance then fills with a default
    // material.
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        instanced_.push_back(false);
    }
    EnsureInstance(0);
    return materials_[0];
}

void Renderer::SetMaterial(MaterialRef material)
{
    SetSharedMaterial(std::move(material));
    // Marked as own, so the next material() returns it uncopied; a null stays unmarked and is
    // replaced by a default then.
    instanced_[0] = materials_[0] != nullptr;
}

std::vector<MaterialRef> Renderer::materials()
{
    for (size_t i = 0; i < materials_.size(); ++i) EnsureInstance(i);
    return materials_;
}

void Renderer::OnEnable()
{
    gameObject().world().Subsystem<RenderSystem>().Register(*this);
}

void Renderer::OnDisable()
{
    // Looks the system up without creating it: where there is none, nothing was registered.
    if (auto* system = gameObject().world().FindSubsystem<RenderSystem>()) system->Unregister(*this);
}

}  // namespace engine
