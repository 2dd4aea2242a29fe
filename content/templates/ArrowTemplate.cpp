#include "content/templates/ArrowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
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
    });
}

}  // namespace content
