#pragma once

// The engine reaching up into the game.
#include "game/Scripts/Player.h"
