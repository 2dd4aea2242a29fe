/*
 * Pulses a renderer's alpha by tweening its material colour. Start may begin the pulse; PlayEffect
 * builds a two-leg sequence and StopEffect ends it. Both find the running pulse by the component's
 * instance id, so the sequence must carry that id.
 */
#include "game/DorskExtension/UI/FadingSpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"

namespace DorskExtension::UI {

void FadingSpriteRenderer::Awake()
{
    if (!mainSR) mainSR = GetComponent<engine::MeshRenderer>();
}

void FadingSpriteRenderer::Start()
{
    if (isAutoPlay) PlayEffect(loop);
}

float FadingSpriteRenderer::alpha() const
{
    return mainSR ? mainSR->material()->color().a : 0.f;
}

void FadingSpriteRenderer::SetAlpha(float value)
{
    // Without a renderer this does nothing, so StopEffect can be called in that state.
    if (!mainSR) return;
    engine::MaterialRef material = mainSR->material();
    engine::Color color = material->color();
    color.a = value;
    material->SetColor(color);
}

void FadingSpriteRenderer::PlayEffect(int loops)
{
    engine::Tween::Kill(GetInstanceID());
    if (!mainSR) {
        engine::Log::Error("FadingSpriteRenderer: '" + name() + "' has no renderer to fade");
        return;
    }
    SetAlpha(fade);
    // The renderer is the target, so its destruction ends the pulse; the material is held by value.
    engine::MaterialRef material = mainSR->material();
    // Builds one leg. The getter and setter work on the material's live colour and change the
    // alpha alone, so a tint set during the pulse is kept.
    auto fadeTo = [this, material](float end, float duration) {
        return engine::Tween::To<float>(
                   *mainSR, [material] { return material->color().a; },
                   [material](float a) {
                       engine::Color color = material->color();
                       color.a = a;
                       material->SetColor(color);
                   },
                   end, duration)
            .SetEase(engine::Ease::InOutSine);
    };
    // With the defaults the alpha rises from 0.5 to 1 in the first second and returns to 0.5 in
    // the next, so a loop ends where it began and repeats without a jump.
    sequence = engine::DOTween::Sequence()
                   .Insert(0.f, fadeTo(fadeFull, timeDo))
                   .Insert(timeDo, fadeTo(fade, timeDo2))
                   .SetLoops(loops)
                   .SetId(GetInstanceID())
                   .SetTarget(*mainSR)
                   .SetUpdate(true);
}

void FadingSpriteRenderer::StopEffect()
{
    // The kill comes first, or a running pulse would overwrite the alpha set next.
    engine::Tween::Kill(GetInstanceID());
    SetAlpha(fadeFull);
}

}  // namespace DorskExtension::UI
