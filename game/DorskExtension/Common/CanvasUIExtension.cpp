#include "game/DorskExtension/Common/CanvasUIExtension.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace DorskExtension {

void CanvasUIExtension::SetAlpha(engine::ui::Image& image, float alpha)
{
    engine::Color color = image.color();
    color.a = alpha;
    image.SetColor(color);
}

void CanvasUIExtension::SetPivot(engine::ui::RectTransform* rectTransform, engine::Vector2 pivot)
{
    if (!rectTransform) return;
    engine::Vector2 size = rectTransform->rect().size();
    engine::Vector2 shift = size * (pivot - rectTransform->pivot());
    rectTransform->SetPivot(pivot);
    // Read after SetPivot: the engine keeps the anchored position, which may already have moved it.
    engine::Vector3 local = rectTransform->localPosition();
    rectTransform->SetLocalPosition(local + engine::Vector3(shift, 0.f));
}

}  // namespace DorskExtension
