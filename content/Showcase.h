#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace content {

// Staged scenes of the game's own levels, characters and interface, posed for a picture: the gallery
// (tools/gallery.cpp) and the render benchmark draw them. Nothing here runs in the game itself.
class Showcase {
public:
    struct MatchShot {
        std::string level = "Map_Museum";
        int characters = 12;  // the player included
        bool seeker = false;  // the player is a ghost (a seeker) and the others are hiders
        bool scan = false;    // the others are seen through walls
        bool hud = true;      // the match screen, as in play
        // A burst of this match effect (MatchTemplates) a little ahead of the player, where one of the
        // others was just caught, caught `effectSeconds` after it started; empty for none.
        std::string effect = {};
        float effectSeconds = 0.25f;
    };

    // Loads the level through its scene (stepping the world on its clock until it is up), puts the
    // player at the player spawn with the others in front of it on open floor, and a main camera
    // behind and above the player, tilted to look ahead. False with a message when the level does not
    // load.
    static bool Match(engine::World& world, engine::SteppedClock& clock, const MatchShot& shot,
                      std::string* error);
    // The characters, hats and pets in a row on a small lawn, seen from the front.
    static void Lineup(engine::World& world);
    // The same lawn with characters caught mid-move: running, swinging, found, winning, falling.
    static void Poses(engine::World& world);
    // Runs frames of game time on the world's clock.
    static void Step(engine::World& world, engine::SteppedClock& clock, float seconds);
};

}  // namespace content
