#pragma once

#include "game/DorskExtension/Common/AutoInstantiateSingleton.h"

// Hosts routines that must keep running while their owner is inactive (countdowns, icon effects).
class DorskExtensionsManager final : public AutoInstantiateSingleton<DorskExtensionsManager> {};
