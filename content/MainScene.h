#pragma once

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kMainSceneName = "Main";

// Fills the start-up scene with the managers that live for the whole run.
void BuildMainScene(engine::Scene& scene);

}  // namespace content
