/*
 * Both reads check the touch count first and ask for touch 0 only when it is non-zero. Nothing is
 * remembered between calls, so two calls may see different touches.
 */
#include "game/DorskExtension/Common/GestureExtension.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace DorskExtension::Common {

engine::Vector3 GestureExtension::TouchPosition()
{
    if (engine::Input::touchCount() == 0) return engine::Vector3(0.f);
    return engine::Vector3(engine::Input::GetTouch(0).position, 0.f);
}

bool GestureExtension::IsMouseOverGameObject()
{
    if (engine::Input::touchCount() == 0) return false;
    return engine::ui::EventSystem::current().IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
}

}  // namespace DorskExtension::Common
