/*
 * The path is fixed at construction, from the product name at that moment.
 */
#include "game/DorskExtension/DevTools/TakeScreenShot.h"

#include "engine/core/Application.h"

namespace DorskExtension::DevTools {

TakeScreenShot::TakeScreenShot() : path("D:/Screenshots " + engine::Application::productName() + "/") {}

}  // namespace DorskExtension::DevTools
