/*
 * Holds the state queries, controls and options that property tweens and sequences share. Each
 * call looks the record up afresh; once it is gone, queries answer false or 0 and the other calls
 * do nothing. Simple settings are written straight into the record, while Kill, Complete and
 * Restart go through the owning manager.
 */
#include "engine/tween/TweenBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

detail::TweenRecord* Resolve(const detail::TweenKey& key)
{
    TweenManager* manager = TweenManager::Owner(key);
    return manager ? manager->Find(key) : nullptr;
}

// An empty function becomes a null pointer, so passing one clears an earlier callback. Shared
// ownership lets a copy of the pointer keep the function alive even if the record drops it
// meanwhile.
detail::Callback Share(std::function<void()> callback)
{
    return callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
}

}  // namespace

bool TweenBase::IsActive() const
{
    return Resolve(key_) != nullptr;
}

bool TweenBase::IsPlaying() const
{
    const detail::TweenRecord* record = Resolve(key_);
    // The delay is not looked at, so a tween still waiting to start counts as playing.
    return record && !record->paused && !record->completed;
}

bool TweenBase::IsComplete() const
{
    const detail::TweenRecord* record = Resolve(key_);
    return record && record->completed;
}

int TweenBase::CompletedLoops() const
{
    const detail::TweenRecord* record = Resolve(key_);
    if (!record) return 0;
    // A finished tween reports its full loop count; an endless one has none, so its loopIndex is
    // given.
    return record->completed && record->loops >= 0 ? record->loops : record->loopIndex;
}

float TweenBase::Duration(bool includeLoops) const
{
    const detail::TweenRecord* record = Resolve(key_);
    if (!record) return 0.f;
    // A sequence is as long as its timeline, not its duration field.
    double loop = record->kind == detail::RecordKind::Sequence ? record->sequenceDuration : record->duration;
    if (!includeLoops) return static_cast<float>(loop);
    // -1 stands for endless. Four loops of 0.5 seconds give 2; the delay is not included.
    return record->loops < 0 ? -1.f : static_cast<float>(loop * record->loops);
}

void TweenBase::Kill(bool complete) const
{
    if (TweenManager* manager = TweenManager::Owner(key_)) manager->Kill(key_, complete);
}

void TweenBase::Complete() const
{
    if (TweenManager* manager = TweenManager::Owner(key_)) manager->Complete(key_);
}

void TweenBase::Pause() const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->paused = true;
}

void TweenBase::Play() const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->paused = false;
}

void TweenBase::Restart() const
{
    if (TweenManager* manager = TweenManager::Owner(key_)) manager->Restart(key_);
}

void TweenBase::SetDelayImpl(float seconds) const
{
    if (detail::TweenRecord* record = Resolve(key_)) {
        // NaN and infinity become 0, as do negative delays.
        record->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.0;
    }
}

void TweenBase::SetLoopsImpl(int loops, LoopType type) const
{
    if (detail::TweenRecord* record = Resolve(key_)) {
        // Stores either -1 or a count of at least 1: -5 becomes -1 and 0 becomes 1.
        record->loops = loops < 0 ? -1 : std::max(1, loops);
        record->loopType = type;
    }
}

void TweenBase::SetIdImpl(TweenId id) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->id = std::move(id);
}

void TweenBase::SetUpdateImpl(bool unscaled) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->unscaled = unscaled;
}

void TweenBase::SetAutoKillImpl(bool autoKill) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->autoKill = autoKill;
}

void TweenBase::SetTargetImpl(const Object& target) const
{
    if (detail::TweenRecord* record = Resolve(key_)) {
        // Target and lifetime change together; otherwise the tween would follow one object and the
        // life of another.
        record->target = &target;
        record->targetLife = target.Lifetime();
    }
}

void TweenBase::OnCompleteImpl(std::function<void()> callback) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->onComplete = Share(std::move(callback));
}

void TweenBase::OnUpdateImpl(std::function<void()> callback) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->onUpdate = Share(std::move(callback));
}

}  // namespace engine
