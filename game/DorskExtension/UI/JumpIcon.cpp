/*
 * Chains the icon's short life through tween callbacks: OnSpawn starts the hop, the end of the hop
 * starts the fade, and the end of the fade recycles the icon. Both tweens share one id, so a
 * single Kill at the next spawn cancels whichever is pending.
 */
#include "game/DorskExtension/UI/JumpIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace DorskExtension::UI {

void JumpIcon::OnSpawn()
{
    // A previous life's fade must not recycle this one.
    engine::Tween::Kill(GetInstanceID());
    if (!mainImage) mainImage = GetComponent<engine::ui::Image>();
    if (mainImage) mainImage->SetAlpha(1.f);

    const engine::Vector3 from = transform().position();
    const engine::Vector3 to = from + engine::Vector3(engine::Random::Range(-range, range),
                                                      engine::Random::Range(-range, range), 0.f);
    // The callbacks capture a Ref instead of this, so one that runs after the icon is gone finds
    // null and stops.
    engine::Ref<JumpIcon> self(this);
    engine::DOJump(transform(), to, forceJump, 1, timeJump)
        .SetUpdate(true)
        .SetId(GetInstanceID())
        .OnComplete([self] {
            JumpIcon* icon = self.Get();
            if (!icon) return;
            // With no image there is nothing to fade, so the icon is recycled on landing.
            if (!icon->mainImage) {
                icon->Recyle();
                return;
            }
            engine::ui::DOFade(*icon->mainImage, 0.f, icon->timeFade)
                .SetUpdate(true)
                .SetId(icon->GetInstanceID())
                .OnComplete([self] {
                    if (JumpIcon* done = self.Get()) done->Recyle();
                });
        });
}

}  // namespace DorskExtension::UI
