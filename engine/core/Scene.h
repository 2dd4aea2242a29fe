#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together. The main scene lives for the whole run; level scenes are
// loaded additively and unloaded around it.
class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class World;
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
