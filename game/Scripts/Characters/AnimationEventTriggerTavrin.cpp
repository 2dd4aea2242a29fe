/*
 * Maps event names to signals: registering fills the map, and a clip event looks its name up and
 * invokes what it finds. Names leave the map only through ClearEvents.
 */
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"

void AnimationEventTriggerTavrin::ClearEvents()
{
    events.clear();
}

AnimationEventTriggerTavrin::Connection AnimationEventTriggerTavrin::RegisterEvent(
    const std::string& eventName, std::function<void()> callback)
{
    return events[eventName].Add(std::move(callback));
}

void AnimationEventTriggerTavrin::UnregisterEvent(const std::string& eventName, Connection connection)
{
    // Uses find and not operator[], which would add the unknown name and make HasEvent true for
    // it.
    if (auto it = events.find(eventName); it != events.end()) it->second.Remove(connection);
}

void AnimationEventTriggerTavrin::UnregisterAll(const void* owner)
{
    // Only the signals are changed, not the map, so the iteration stays valid.
    for (auto& [name, callback] : events) callback.RemoveAll(owner);
}

void AnimationEventTriggerTavrin::PatchEvent(const std::string& eventName)
{
    auto it = events.find(eventName);
    if (it == events.end() || it->second.Empty()) return;
    // A handler may clear or refill the dictionary (a model swap); the signal survives its own raise.
    it->second.Invoke();
}

size_t AnimationEventTriggerTavrin::HandlerCount(const std::string& eventName) const
{
    auto it = events.find(eventName);
    return it == events.end() ? 0 : it->second.Count();
}
