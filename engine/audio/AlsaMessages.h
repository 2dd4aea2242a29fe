#pragma once

namespace engine {

// ALSA prints its own lines to standard error (a dozen of them when there is no sound card) when SDL
// opens the audio device. Capture routes them into a counter instead, so the game's one line about the
// sound device says it all. Does nothing where ALSA is not installed.
class AlsaMessages {
public:
    static void Capture();
    // Messages swallowed since the last call.
    static int TakeCount();
};

}  // namespace engine
