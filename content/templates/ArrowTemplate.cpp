#include "content/templates/ArrowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Combat/ArrowTavrin.h"

namespace content {

engine::PrefabRef ArrowTemplate(const ArrowTemplateSettings& settings)
{
    return engine::MakePrefab(settings.name, [settings](engine::GameObject& root) {
        root.SetLayer(engine::Physics::kIgnoreRaycastLayer);
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.SetSize({settings.thickness, settings.thickness, settings.length});
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetMass(settings.mass);
        // The collider and body come first: the arrow looks them up when it is created.
        auto& arrow = root.AddComponent<ArrowTavrin>();
        arrow.isAutoRecyle = true;
        arrow.timeAutoRecyle = settings.lifetime;
        // A shaft drawn a little thicker than the collider, so an arrow in flight can be seen from the
        // play camera's height.
        root.AddComponent<engine::MeshFilter>(engine::MeshFactory::Cube(
            {settings.thickness * 1.5f, settings.thickness * 1.5f, settings.length}));
        auto shaft = engine::Material::Create("Lit", "Arrow");
        shaft->SetColor({0.35f, 0.22f, 0.1f, 1.f});
        root.AddComponent<engine::MeshRenderer>(shaft);
    });
}

}  // namespace content
