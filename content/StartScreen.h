#pragma once

#include "engine/core/Behaviour.h"

namespace content {

// Opens the home screen once the data store has loaded, standing in for the loading view until it
// exists. Does nothing when loading failed (the error is already logged).
class StartScreen : public engine::Behaviour {
public:
    void Start() override;

private:
    engine::Routine OpenHome();
};

}  // namespace content
