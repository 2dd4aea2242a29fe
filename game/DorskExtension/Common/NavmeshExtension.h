#pragma once

#include "engine/core/Behaviour.h"

namespace DorskExtension {

// Marks an object for navigation authoring; it has no behaviour of its own.
class NavmeshExtension : public engine::Behaviour {};

}  // namespace DorskExtension
