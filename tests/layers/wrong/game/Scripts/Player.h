#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "content/Look.h"
#include "engine/core/World.h"
