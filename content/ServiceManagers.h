#pragma once

namespace engine {
class World;
}

namespace content {

// The main scene's service managers: the ad controller, the remote configuration and the daily
// reminders, with their scene values.
void AddServiceManagers(engine::World& world);

}  // namespace content
