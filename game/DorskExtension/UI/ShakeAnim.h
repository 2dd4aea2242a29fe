#pragma once

#include "engine/core/Behaviour.h"

// Placed on some templates; does nothing.
class ShakeAnim : public engine::Behaviour {};
