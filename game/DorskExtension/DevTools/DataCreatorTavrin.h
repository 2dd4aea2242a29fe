#pragma once

#include "engine/core/Behaviour.h"

namespace DorskExtension::DevTools {

// An empty placeholder some development scenes carry; it has no data and does nothing.
class DataCreatorTavrin : public engine::Behaviour {};

}  // namespace DorskExtension::DevTools
