#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

// The relay on a model's animator object: the clips' events ("Attack" when a swing lands, "EndAttack"
// when it is over) arrive through PatchEvent and go to whatever is registered under their name.
// Each name holds one multicast callback; a name stays known once registered, even when every handler
// has been removed again. Starts empty.
class AnimationEventTriggerTavrin : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    using Callback = engine::Signal<>;
    using Connection = Callback::Connection;

    // Forgets every name and handler.
    void ClearEvents();

    // Adds the handler to the callback of that name (creating the name). The same handler added twice
    // runs twice. Returns the connection for UnregisterEvent (0 for an empty function).
    Connection RegisterEvent(const std::string& eventName, std::function<void()> callback);
    // A member function bound to `object`, removable the same way; `object` must unregister (or
    // UnregisterAll) before it is destroyed.
    template <class T>
    void RegisterEvent(const std::string& eventName, T* object, void (T::*method)())
    {
        events[eventName].Add(object, method);
    }

    // Removes one occurrence of the handler (the most recently added) when the name is known; the name
    // stays, possibly with no handler. An unknown name is ignored.
    void UnregisterEvent(const std::string& eventName, Connection connection);
    template <class T>
    void UnregisterEvent(const std::string& eventName, T* object, void (T::*method)())
    {
        if (auto it = events.find(eventName); it != events.end()) it->second.Remove(object, method);
    }
    // Removes every handler bound to `owner` under every name, for an owner that goes away.
    void UnregisterAll(const void* owner);

    // Called with the clip event's name: runs the callback of that name when it has handlers.
    void PatchEvent(const std::string& eventName);
    void OnAnimationEvent(const std::string& name) override { PatchEvent(name); }

    bool HasEvent(const std::string& eventName) const { return events.count(eventName) > 0; }
    // Handlers under that name; 0 for an unknown name.
    size_t HandlerCount(const std::string& eventName) const;
    size_t EventCount() const { return events.size(); }

private:
    std::unordered_map<std::string, Callback> events;
};
