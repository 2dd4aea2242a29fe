/*
 * Passes the building calls of a sequence handle on to the manager that owns its key. Each call
 * looks the manager up, hands over the step and returns a copy of the same handle, so calls chain.
 * When no manager is found, an error is logged and the step is dropped.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

TweenManager* Manager(const detail::TweenKey& key)
{
    TweenManager* manager = TweenManager::Owner(key);
    if (!manager) Log::Error("[Tween] Cannot add to a sequence that is not active");
    return manager;
}

}  // namespace

Sequence Sequence::Append(const TweenBase& tween) const
{
    if (TweenManager* manager = Manager(key_)) {
        // The 0 is a filler: only Insert takes a time from the caller.
        manager->AddToSequence(key_, TweenManager::Placement::Append, 0.f, tween.key());
    }
    return *this;
}

Sequence Sequence::Join(const TweenBase& tween) const
{
    if (TweenManager* manager = Manager(key_)) {
        manager->AddToSequence(key_, TweenManager::Placement::Join, 0.f, tween.key());
    }
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenBase& tween) const
{
    if (TweenManager* manager = Manager(key_)) {
        manager->AddToSequence(key_, TweenManager::Placement::Insert, atSeconds, tween.key());
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const
{
    if (TweenManager* manager = Manager(key_)) manager->AddInterval(key_, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const
{
    // The flag is true for a callback at the end and false for one at a given time.
    if (TweenManager* manager = Manager(key_)) manager->AddCallback(key_, true, 0.f, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const
{
    if (TweenManager* manager = Manager(key_))
        manager->AddCallback(key_, false, atSeconds, std::move(callback));
    return *this;
}

}  // namespace engine
