/*
 * Advances a world's tweens and sequences once per frame, turning elapsed time into a loop and a
 * fraction, easing that and writing the value through the record's driver. Records live in a pool
 * and are named by slot; Find turns a key into a record only while manager serial and generation
 * still match. Killing merely marks and queues a record, and Sweep, run at both ends of Update,
 * resets it and frees its slot. A sequence is a record whose steps name child records by slot, and
 * it moves them through Goto, so Update passes over them. Steps can be added only before the
 * sequence starts or joins another.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

using detail::AxisAddDriver;
using detail::Callback;
using detail::JumpDriver;
using detail::kNoSlot;
using detail::RecordKind;
using detail::SequenceStep;
using detail::TweenKey;
using detail::TweenRecord;
using detail::ValueDriver;

namespace {

// Distinguishes the managers of successive worlds, so a handle kept past its world reads as inactive.
uint32_t nextSerial = 1;
// Records built up front, so the first 128 tweens alive at once need no new record.
constexpr size_t kInitialPool = 128;

// User callbacks run through here. An exception is logged and goes no further, so one bad callback
// cannot break off the update of the remaining tweens.
void Invoke(const Callback& callback, const char* what)
{
    if (!callback) return;
    Callback keep = callback;  // the callback may replace itself or kill its tween
    try {
        (*keep)();
    } catch (const std::exception& error) {
        Log::Error(std::string("[Tween] Exception in ") + what + ": " + error.what());
    } catch (...) {
        Log::Error(std::string("[Tween] Exception in ") + what);
    }
}

// A record that was given no target has no targetLife and so does not count as gone.
bool TargetGone(const TweenRecord& record)
{
    return record.targetLife && !record.targetLife->object;
}

// How a relative tween adds its parameter to the value it started from; rotations need the
// overload below.
template <class T>
T Offset(const T& start, const T& offset)
{
    return start + offset;
}
// Rotations combine by multiplication, with the offset on the right, the same side AxisAddDriver
// uses when it turns about local axes.
Quaternion Offset(const Quaternion& start, const Quaternion& offset)
{
    return start * offset;
}

// Progress is not clamped, so an ease that overshoots carries past the end. The loop offset adds
// whole ranges: from 2 to 5 at progress 0.5 with offset 2 gives 2 + 3 * 2.5 = 9.5.
template <class T>
T Interpolate(const T& start, const T& end, float progress, int loopOffset)
{
    return start + (end - start) * (progress + static_cast<float>(loopOffset));
}
// Whole extra turns have no meaning for a quaternion: Incremental plays like Restart.
Quaternion Interpolate(const Quaternion& start, const Quaternion& end, float progress, int)
{
    return SlerpUnclamped(start, end, progress);
}

// Visitor used by Capture when a tween first moves: reads the current value as the start and works
// out the end from it. Reading this late lets a delayed or sequenced tween begin from wherever the
// object is by then.
struct CaptureStart {
    bool relative;
    void operator()(std::monostate) const {}
    template <class T>
    void operator()(ValueDriver<T>& driver) const
    {
        // ApplyFromValue has already fixed both ends and written the start value; reading again
        // would take that start value for the current one and lose the real end.
        if (driver.fromApplied) return;
        driver.start = driver.get();
        driver.end = relative ? Offset(driver.start, driver.endParam) : driver.endParam;
    }
    // Only the start is stored; the turn itself is rebuilt from degrees on each step.
    void operator()(AxisAddDriver& driver) const
    {
        driver.start = driver.worldAxes ? driver.transform->rotation() : driver.transform->localRotation();
    }
    void operator()(JumpDriver& driver) const
    {
        driver.start = driver.local ? driver.transform->localPosition() : driver.transform->position();
        driver.end = relative ? driver.start + driver.endParam : driver.endParam;
    }
};

// Visitor used by Apply to write one eased position of the tween. Each write is computed from the
// captured start, not from the previous write, so frame errors do not add up.
struct ApplyProgress {
    float progress;
    int loopOffset;
    void operator()(std::monostate) const {}
    template <class T>
    void operator()(ValueDriver<T>& driver) const
    {
        driver.set(Interpolate(driver.start, driver.end, progress, loopOffset));
    }
    void operator()(AxisAddDriver& driver) const
    {
        // The angle is scaled before it becomes a quaternion, so turns beyond a half or full
        // circle survive: 720 degrees at progress 0.25 gives 180, where a slerp between the end
        // rotations would see no turn at all.
        Quaternion added = Euler(driver.degrees * (progress + static_cast<float>(loopOffset)));
        if (driver.worldAxes) {
            driver.transform->SetRotation(added * driver.start);
        } else {
            driver.transform->SetLocalRotation(driver.start * added);
        }
    }
    void operator()(JumpDriver& driver) const
    {
        Vector3 position = Interpolate(driver.start, driver.end, progress, loopOffset);
        // Each hop is a parabola over its share of the progress, peaking at power halfway.
        float phase = progress * static_cast<float>(driver.jumps);
        // With 2 jumps, progress 0.75 gives phase 1.5 and hop 0.5, so the height is power * 4 *
        // 0.25 = power. At progress 1 the phase is whole, hop is 0 and the object lands exactly on
        // the end.
        float hop = phase - std::floor(phase);
        position.y += driver.power * 4.f * hop * (1.f - hop);
        if (driver.local) {
            driver.transform->SetLocalPosition(position);
        } else {
            driver.transform->SetPosition(position);
        }
    }
};

// Visitor for From(): the current value becomes the end and the parameter the start. The start is
// written at once, so the object already shows it during a delay. Returns false for drivers that
// do not support it.
struct ApplyFromValue {
    bool relative;
    bool operator()(std::monostate) const { return false; }
    template <class T>
    bool operator()(ValueDriver<T>& driver) const
    {
        T current = driver.get();
        driver.start = relative ? Offset(current, driver.endParam) : driver.endParam;
        driver.end = current;
        driver.fromApplied = true;
        driver.set(driver.start);
        return true;
    }
    bool operator()(AxisAddDriver&) const { return false; }
    bool operator()(JumpDriver&) const { return false; }
};

// Where a local time falls: which loop, how far into it (0..1), and whether every loop is done.
struct LoopPoint {
    // Counted from zero.
    int loop;
    // 1.0 on the last loop once done, rather than 0.0 of a loop that does not exist.
    double fraction;
    bool done;
};

// Time counts from the end of the delay across all loops. With loops of 2 seconds and 3 of them,
// time 5 is loop 2 at fraction 0.5, and time 6 is loop 2 at fraction 1.0, done.
LoopPoint Locate(const TweenRecord& record, double loopDuration, double time)
{
    // A zero length cannot be divided by. Finite tweens are done at once on their last loop;
    // endless ones stay at the end of loop 0 and are not done.
    if (loopDuration <= 0.0) return {record.loops < 0 ? 0 : record.loops - 1, 1.0, record.loops >= 0};
    // The tolerance of the world's waits: a tween ends no later than a wait of its duration.
    constexpr double kEndTolerance = 1e-6;
    if (record.loops >= 0 && time + kEndTolerance >= loopDuration * record.loops)
        return {record.loops - 1, 1.0, true};
    double whole = std::floor(time / loopDuration);
    // A tiny loop length can give more loops than an int holds, and converting such a double is
    // undefined, so the index is capped first.
    int loop = whole >= static_cast<double>(INT_MAX - 1) ? INT_MAX - 1 : static_cast<int>(whole);
    return {loop, std::clamp((time - whole * loopDuration) / loopDuration, 0.0, 1.0), false};
}

// Loops count from zero here, so the even loops of LoopType::Yoyo, counted from one, are the odd
// indices.
bool PlaysForward(const TweenRecord& record, int loop)
{
    return !(record.loopType == LoopType::Yoyo && loop % 2);
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Life of the manager

TweenManager::TweenManager(World& world) : world_(world), serial_(nextSerial++)
{
    // The lambda holds this, so the destructor has to remove the system again.
    systemId_ = world_.AddSystem(FramePhase::Tweens, [this] { Update(); });
    Reserve(kInitialPool);
}

TweenManager::~TweenManager()
{
    world_.RemoveSystem(systemId_);
}

TweenManager& TweenManager::Current()
{
    return World::Get().Subsystem<TweenManager>();
}

// Gives null for a default key (manager 0), when there is no current world, or when the current
// world's manager has another serial. The serial check keeps a handle from an earlier world from
// matching a slot in this one.
TweenManager* TweenManager::Owner(const TweenKey& key)
{
    World* world = World::Current();
    if (!world || key.manager == 0) return nullptr;
    TweenManager* manager = world->FindSubsystem<TweenManager>();
    return manager && manager->serial_ == key.manager ? manager : nullptr;
}

// Sizes the work lists along with the pool, so that creating and killing up to this many tweens
// does not regrow them mid-frame.
void TweenManager::Reserve(size_t tweens)
{
    records_.reserve(tweens);
    free_.reserve(tweens);
    active_.reserve(tweens);
    pending_.reserve(tweens);
    killed_.reserve(tweens);
    while (records_.size() < tweens) {
        auto record = std::make_unique<TweenRecord>();
        record->slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::move(record));
        free_.push_back(records_.back()->slot);
    }
}

// Reuses a freed slot or grows the pool by one. Records are held by pointer, so references to them
// stay valid when records_ grows, which matters because callbacks create tweens while Advance
// still holds one.
uint32_t TweenManager::Allocate()
{
    if (free_.empty()) {
        auto record = std::make_unique<TweenRecord>();
        record->slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::move(record));
        return records_.back()->slot;
    }
    uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
}

TweenKey TweenManager::Create(const Object* target, float duration)
{
    uint32_t slot = Allocate();
    TweenRecord& record = *records_[slot];
    record.alive = true;
    record.kind = RecordKind::Tween;
    // A negative, infinite or NaN duration becomes 0, which Locate treats as finished at the first
    // evaluation.
    record.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.0;
    if (target) {
        // The pointer is only compared, by KillTarget; whether the object still exists is asked
        // through targetLife.
        record.target = target;
        record.targetLife = target->Lifetime();
    }
    // Never grow the list being walked: tweens made inside a callback wait for the end of the update.
    (updating_ ? pending_ : active_).push_back(slot);
    return {slot, record.generation, serial_};
}

// The record's own duration stays 0; a sequence keeps its length in sequenceDuration, which grows
// as steps are added.
TweenKey TweenManager::CreateSequence()
{
    TweenKey key = Create(nullptr, 0.f);
    TweenRecord& record = *records_[key.slot];
    record.kind = RecordKind::Sequence;
    record.ease = Ease::Linear;
    return key;
}

// KillRecord raises the generation, so a key stops matching the moment its tween is killed, before
// Sweep recycles the slot.
TweenRecord* TweenManager::Find(const TweenKey& key)
{
    if (key.manager != serial_ || key.slot >= records_.size()) return nullptr;
    TweenRecord& record = *records_[key.slot];
    return record.alive && !record.killed && record.generation == key.generation ? &record : nullptr;
}

const TweenRecord* TweenManager::Find(const TweenKey& key) const
{
    return const_cast<TweenManager*>(this)->Find(key);
}

// -------------------------------------------------------------------------------------------------
// The frame

void TweenManager::Update()
{
    // A callback that triggers another update must not sweep away records the outer pass is still
    // using.
    if (updating_) return;
    // Brings in what changed between frames: killed tweens and those that joined a sequence leave
    // the list before it is walked.
    Sweep();
    updating_ = true;
    const float scaled = world_.time().deltaTime;
    const float unscaled = world_.time().unscaledDeltaTime;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& record = *records_[active_[i]];
        // A callback earlier in this pass may have killed this record or put it in a sequence
        // after the sweep. Children are moved by their parent, on its clock.
        if (record.killed || record.parent != kNoSlot) continue;
        Advance(record, record.unscaled ? unscaled : scaled);
    }
    updating_ = false;
    // Tweens created by callbacks become active only now, so their first step comes in the next
    // frame.
    Sweep();
}

void TweenManager::Advance(TweenRecord& record, float dt)
{
    if (record.paused || record.completed) return;
    if (TargetGone(record)) {
        KillRecord(record);
        return;
    }
    // A negative position still passes when dt is 0, so a tween without delay made under a zero
    // time scale gets its first evaluation.
    if (dt <= 0.f && record.position >= 0.0) return;  // paused world: nothing moves, nothing to report
    record.elapsed += dt;
    if (record.elapsed < record.delay) return;
    // Time past the delay is kept, not dropped: with a delay of 0.5 and elapsed 0.6 the tween
    // starts at 0.1.
    Goto(record, record.elapsed - record.delay, false);
    if (record.killed) return;
    // A faulted tween is killed even if it is unfinished, so a getter or setter that throws is not
    // called and logged every frame.
    if (record.faulted || (record.completed && record.autoKill)) KillRecord(record);
}

void TweenManager::Sweep()
{
    for (uint32_t slot : pending_) active_.push_back(slot);
    pending_.clear();
    // Children leave as well as killed records, since their sequence finds them by slot in its
    // steps.
    std::erase_if(active_, [this](uint32_t slot) {
        const TweenRecord& record = *records_[slot];
        return record.killed || record.parent != kNoSlot;
    });
    // Index loop: destroying a callback may run code that kills more tweens.
    for (size_t i = 0; i < killed_.size(); ++i) {
        TweenRecord& record = *records_[killed_[i]];
        // The old contents are moved out and destroyed at the end of this pass, after the slot has
        // been reset and freed, so code run by a callback's destructor finds the record in a
        // finished state.
        TweenRecord old = std::move(record);
        record = TweenRecord{};
        record.slot = old.slot;
        // The raised generation must outlive the reset; otherwise an old key could match the
        // slot's next tween.
        record.generation = old.generation;
        record.steps = std::move(old.steps);
        record.steps.clear();  // keeps the capacity for the next sequence
        free_.push_back(record.slot);
    }
    killed_.clear();
}

// -------------------------------------------------------------------------------------------------
// Evaluation

void TweenManager::Goto(TweenRecord& record, double time, bool silent)
{
    // In both cases time runs across all loops, and silent moves the values without running
    // callbacks.
    if (record.kind == RecordKind::Sequence) {
        GotoSequence(record, time, silent);
    } else {
        GotoTween(record, time, silent);
    }
}

// The flag is set before the read, so a getter that throws is not tried again; faulted then keeps
// Apply from writing values built on a start that was not read.
void TweenManager::Capture(TweenRecord& record)
{
    record.captured = true;
    if (TargetGone(record)) return;
    try {
        std::visit(CaptureStart{record.relative}, record.driver);
    } catch (const std::exception& error) {
        Log::Error(std::string("[Tween] Exception reading a tween's start value: ") + error.what());
        record.faulted = true;
    } catch (...) {
        Log::Error("[Tween] Exception reading a tween's start value");
        record.faulted = true;
    }
}

void TweenManager::Apply(TweenRecord& record, int loop, double fraction)
{
    if (record.faulted || TargetGone(record)) return;
    // Yoyo plays the loop backwards in time, so the ease is mirrored too.
    bool forward = PlaysForward(record, loop);
    // On a backward loop a fraction of 0.25 is eased as 0.75, so the motion retraces the forward
    // curve.
    float progress = EvaluateEase(record.ease, static_cast<float>(forward ? fraction : 1.0 - fraction));
    int loopOffset = record.loopType == LoopType::Incremental ? loop : 0;
    try {
        std::visit(ApplyProgress{progress, loopOffset}, record.driver);
    } catch (const std::exception& error) {
        Log::Error(std::string("[Tween] Exception in a tween's setter: ") + error.what());
        record.faulted = true;
    } catch (...) {
        Log::Error("[Tween] Exception in a tween's setter");
        record.faulted = true;
    }
}

// The internal finish callback goes first and may kill the record, in which case OnComplete is
// skipped.
void TweenManager::Finish(TweenRecord& record)
{
    Invoke(record.finish, "a delayed call");
    if (record.killed) return;
    Invoke(record.onComplete, "OnComplete");
}

// The per-step callback, then completion the first time the end is reached.
void TweenManager::AfterMove(TweenRecord& record, bool done, bool silent)
{
    if (!silent) {
        Invoke(record.onUpdate, "OnUpdate");
        if (record.killed) return;
    }
    if (!done) {
        // Moving back before the end, as under a sequence playing backwards, clears the flag so
        // the end can be reached and reported again.
        record.completed = false;
    } else if (!record.completed) {
        // Set before the callbacks run, so a Complete() called from inside one finds nothing left
        // to do. A silent move marks the end without reporting it.
        record.completed = true;
        if (!silent) Finish(record);
    }
}

// The value, loop and position are all up to date before AfterMove runs callbacks, so a callback
// sees the state of this step.
void TweenManager::GotoTween(TweenRecord& record, double time, bool silent)
{
    if (TargetGone(record)) return;
    if (!record.captured) Capture(record);
    LoopPoint point = Locate(record, record.duration, time);
    record.loopIndex = point.loop;
    record.position = time;
    Apply(record, point.loop, point.fraction);
    AfterMove(record, point.done, silent);
}

void TweenManager::GotoSequence(TweenRecord& sequence, double time, bool silent)
{
    if (TargetGone(sequence)) return;
    if (!sequence.captured) {
        // From here on the timeline is fixed.
        sequence.captured = true;
        // Minus one means before the start. EvaluateSteps runs callbacks with from < at, so
        // starting at 0 would skip a callback placed at 0.
        sequence.sequencePosition = -1.0;
        sequence.loopIndex = 0;
    }
    LoopPoint point = Locate(sequence, sequence.sequenceDuration, time);
    // The fraction is turned back into seconds within the loop, the unit in which steps are
    // placed.
    MoveSequence(sequence, point.loop, point.fraction * sequence.sequenceDuration, silent);
    if (sequence.killed) return;
    sequence.position = time;
    AfterMove(sequence, point.done, silent);
}

void TweenManager::MoveSequence(TweenRecord& sequence, int targetLoop, double loopTime, bool silent)
{
    const double length = sequence.sequenceDuration;
    if (targetLoop < sequence.loopIndex) {
        // A parent playing backwards took this sequence to an earlier loop: replay from the start.
        Rewind(sequence);
        silent = true;
    }
    // Whole loops inside one frame show nothing; keep the parity so a yoyo stays on the right leg.
    if (targetLoop - sequence.loopIndex > 3) sequence.loopIndex += (targetLoop - sequence.loopIndex - 2) & ~1;
    // Finishes each loop in between, so children reach their ends and callbacks fire in order. The
    // skip above leaves at most three: from loop 0 to 10 the index jumps to 8 and two are played;
    // from 0 to 5 it jumps to 2 and three are played. Callbacks in skipped loops do not run.
    while (sequence.loopIndex < targetLoop) {
        bool forward = PlaysForward(sequence, sequence.loopIndex);
        EvaluateSteps(sequence, sequence.sequencePosition, forward ? length : 0.0, silent);
        if (sequence.killed) return;
        ++sequence.loopIndex;
        if (sequence.loopType == LoopType::Yoyo) {
            // The next leg starts where this one ended, so the children stay as they are.
            sequence.sequencePosition = forward ? length : 0.0;
        } else {
            // Other loop types start over: children return to their start values, newest first as
            // in Rewind, and the position goes back before 0 so callbacks at 0 fire again.
            for (size_t k = sequence.steps.size(); k-- > 0;) {
                if (sequence.steps[k].child != kNoSlot) Rewind(*records_[sequence.steps[k].child]);
            }
            sequence.sequencePosition = -1.0;
        }
    }
    // A backward leg counts down: 1 second into a loop of 4 seconds is position 3.
    double to = PlaysForward(sequence, targetLoop) ? loopTime : length - loopTime;
    EvaluateSteps(sequence, sequence.sequencePosition, to, silent);
    if (!sequence.killed) sequence.sequencePosition = to;
}

// Moves the children from one position of a single loop to another. Going backwards visits the
// steps in reverse order, so the undoing mirrors the playing.
void TweenManager::EvaluateSteps(TweenRecord& sequence, double from, double to, bool silent)
{
    if (from == to) return;
    const bool forward = to > from;
    // The steps cannot change here: a started sequence refuses additions.
    const size_t count = sequence.steps.size();
    for (size_t k = 0; k < count; ++k) {
        const SequenceStep& step = sequence.steps[forward ? k : count - 1 - k];
        if (step.child == kNoSlot) {
            // The range excludes from and includes to, so a callback at 2 fires when a step ends
            // exactly on 2 and not again when the next step starts there. Backward legs run no
            // sequence callbacks.
            if (forward && !silent && step.callback && from < step.at && step.at <= to) {
                Invoke(step.callback, "a sequence callback");
                if (sequence.killed) return;
            }
            continue;
        }
        TweenRecord& child = *records_[step.child];
        double local;
        if (forward) {
            if (to < step.at) continue;
            // Capped at the span, so a long frame that jumps over the child still leaves it on its
            // end value. For a child at 1 with span 2, position 2.5 gives 1.5 and position 5 gives
            // 2.
            local = std::min(to - step.at, step.span);
        } else {
            // A child that has not been played has nothing to undo.
            if (child.position < 0.0) continue;
            // Clamping to 0 puts a child back on its start value when the sequence moves to before
            // its place.
            local = std::clamp(to - step.at, 0.0, step.span);
        }
        // A child that already rests at this time is left alone; writing it every frame would
        // fight later steps on the same value and repeat its OnUpdate.
        if (child.position >= 0.0 && local == child.position) continue;
        Goto(child, local, silent);
        if (sequence.killed) return;
    }
}

// Writes the start values back, through nested sequences too, and then resets the playback state.
// A tween that has not been captured or moved has no start value to write and is only reset.
void TweenManager::Rewind(TweenRecord& record)
{
    if (record.kind == RecordKind::Sequence) {
        // Last added first, so where two steps animate one value the earliest start value wins.
        for (size_t k = record.steps.size(); k-- > 0;) {
            if (record.steps[k].child != kNoSlot) Rewind(*records_[record.steps[k].child]);
        }
    } else if (record.captured && record.position >= 0.0) {
        Apply(record, 0, 0.0);
    }
    record.ResetPlayback();
}

// Moves to the end of the last loop, or of the current one when endless, without OnUpdate or child
// callbacks; CompleteRecord reports the completion. Apply and MoveSequence mirror backward loops,
// so a yoyo with an even count ends at its start.
void TweenManager::GotoEnd(TweenRecord& record)
{
    int loop = record.loops < 0 ? record.loopIndex : record.loops - 1;
    if (record.kind == RecordKind::Sequence) {
        if (!record.captured) {
            record.captured = true;
            record.sequencePosition = -1.0;
            record.loopIndex = 0;
        }
        // The larger index is used because a target before the current loop would make
        // MoveSequence rewind and replay.
        MoveSequence(record, std::max(loop, record.loopIndex), record.sequenceDuration, true);
        return;
    }
    if (!record.captured) Capture(record);
    Apply(record, loop, 1.0);
    record.loopIndex = loop;
    // Position spans all loops: duration 2 ending on loop index 2 gives 6.
    record.position = record.duration * (loop + 1);
}

// -------------------------------------------------------------------------------------------------
// Commands

void TweenManager::CompleteRecord(TweenRecord& record)
{
    // Keeps OnComplete to one run when a tween kept alive after its end is completed or killed
    // with completion.
    if (record.completed || record.killed) return;
    if (TargetGone(record)) {
        KillRecord(record);
        return;
    }
    GotoEnd(record);
    if (record.killed) return;
    record.completed = true;
    Finish(record);
}

// Only marks the record, raises its generation and queues it. Contents and steps stay in place
// until Sweep, so a caller further up the stack can still test killed on it. Children die with
// their sequence.
void TweenManager::KillRecord(TweenRecord& record)
{
    if (!record.alive || record.killed) return;
    record.killed = true;
    // On wrap-around 0 is skipped, as it is the generation of a default key.
    if (++record.generation == 0) record.generation = 1;
    killed_.push_back(record.slot);
    for (const SequenceStep& step : record.steps) {
        if (step.child != kNoSlot) KillRecord(*records_[step.child]);
    }
}

// Children are left out, so searches by id or target and the active count see a sequence as one
// entry and cannot kill part of it.
bool TweenManager::IsTopLevelMatch(const TweenRecord& record) const
{
    return record.alive && !record.killed && record.parent == kNoSlot;
}

void TweenManager::Kill(const TweenKey& key, bool complete)
{
    TweenRecord* record = Find(key);
    if (!record) return;
    if (record->parent != kNoSlot) {
        Log::Warning("[Tween] A tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) CompleteRecord(*record);
    // Does nothing if a completion callback has already killed the record.
    KillRecord(*record);
}

void TweenManager::Complete(const TweenKey& key)
{
    TweenRecord* record = Find(key);
    if (!record) return;
    if (record->parent != kNoSlot) {
        Log::Warning("[Tween] A tween inside a sequence is completed with its sequence");
        return;
    }
    CompleteRecord(*record);
    if (!record->killed && record->autoKill) KillRecord(*record);
}

void TweenManager::Restart(const TweenKey& key)
{
    TweenRecord* record = Find(key);
    if (!record || record->parent != kNoSlot) return;
    // Rewind also resets playback state, so the flag is saved and put back; otherwise the start
    // values would be read a second time.
    bool captured = record->captured;
    Rewind(*record);
    record->captured = captured;
    record->elapsed = 0.0;
    record->paused = false;
}

void TweenManager::ApplyFrom(const TweenKey& key, bool relative)
{
    TweenRecord* record = Find(key);
    if (!record) return;
    // Once captured, start and end are already fixed from the current value, so swapping them
    // would come too late.
    if (record->captured) {
        Log::Warning("[Tween] From() must be set before the tween starts");
        return;
    }
    bool applied = false;
    try {
        applied = std::visit(ApplyFromValue{relative}, record->driver);
    } catch (const std::exception& error) {
        Log::Error(std::string("[Tween] Exception applying a tween's From value: ") + error.what());
        // Makes Advance kill the tween instead of playing it with half-set ends.
        record->faulted = true;
        return;
    }
    if (!applied) Log::Warning("[Tween] From() applies to value tweens only");
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete)
{
    // Completing runs callbacks that may add tweens to these lists or kill some, so pick the matches
    // first and check each again before it goes.
    std::vector<uint32_t> hits;
    // Tweens made during the current update are still in pending_ and must be found too.
    for (const auto* list : {&active_, &pending_}) {
        for (uint32_t slot : *list) {
            const TweenRecord& record = *records_[slot];
            if (IsTopLevelMatch(record) && match(record)) hits.push_back(slot);
        }
    }
    int count = 0;
    for (uint32_t slot : hits) {
        TweenRecord& record = *records_[slot];
        // A callback of an earlier hit may have killed this one; it is then neither killed again
        // nor counted.
        if (!IsTopLevelMatch(record)) continue;
        if (complete) CompleteRecord(record);
        KillRecord(record);
        ++count;
    }
    return count;
}

int TweenManager::Kill(const TweenId& id, bool complete)
{
    // An empty id would equal the id of tweens that were given none, and so kill unrelated ones.
    if (std::holds_alternative<std::monostate>(id)) return 0;
    return KillWhere([&](const TweenRecord& record) { return record.id == id; }, complete);
}

int TweenManager::KillTarget(const Object& target, bool complete)
{
    return KillWhere([&](const TweenRecord& record) { return record.target == &target; }, complete);
}

int TweenManager::KillAll(bool complete)
{
    return KillWhere([](const TweenRecord&) { return true; }, complete);
}

// A completed tween kept alive does not count here, though activeCount still includes it.
bool TweenManager::IsTweening(const TweenId& id) const
{
    if (std::holds_alternative<std::monostate>(id)) return false;
    for (const auto* list : {&active_, &pending_}) {
        for (uint32_t slot : *list) {
            const TweenRecord& record = *records_[slot];
            if (IsTopLevelMatch(record) && !record.completed && record.id == id) return true;
        }
    }
    return false;
}

int TweenManager::activeCount() const
{
    int count = 0;
    for (const auto* list : {&active_, &pending_}) {
        for (uint32_t slot : *list) count += IsTopLevelMatch(*records_[slot]) ? 1 : 0;
    }
    return count;
}

// -------------------------------------------------------------------------------------------------
// Sequence building

void TweenManager::AddToSequence(const TweenKey& sequenceKey, Placement placement, float atSeconds,
                                 const TweenKey& childKey)
{
    TweenRecord* sequence = Find(sequenceKey);
    if (!sequence || sequence->kind != RecordKind::Sequence) {
        Log::Error("[Tween] Cannot add to a sequence that is not active");
        return;
    }
    if (sequence->captured || sequence->parent != kNoSlot) {
        Log::Error("[Tween] A sequence cannot change once it has started or joined another sequence");
        return;
    }
    TweenRecord* child = Find(childKey);
    if (!child) {
        Log::Error("[Tween] Cannot add an inactive tween to a sequence");
        return;
    }
    // Catches a sequence being added to itself, which would make Rewind recurse without end.
    bool ancestor = false;
    for (const TweenRecord* up = sequence; up;
         up = up->parent == kNoSlot ? nullptr : records_[up->parent].get()) {
        ancestor = ancestor || up == child;
    }
    // The child must be untouched, because its start values have to be read when the sequence
    // reaches it.
    if (ancestor || child->parent != kNoSlot || child->captured || child->elapsed > 0.0) {
        Log::Error("[Tween] Only a new tween that is in no sequence can join a sequence");
        return;
    }
    // A count of -1 would also make the span below negative.
    if (child->loops < 0) {
        Log::Warning("[Tween] An endless loop inside a sequence plays once");
        child->loops = 1;
    }
    double loopLength = child->kind == RecordKind::Sequence ? child->sequenceDuration : child->duration;
    double at = 0.0;
    switch (placement) {
        case Placement::Append: at = sequence->sequenceDuration; break;
        case Placement::Join: at = sequence->lastStepAt; break;
        case Placement::Insert: at = std::isfinite(atSeconds) ? std::max(0.f, atSeconds) : 0.0; break;
    }
    // Stored before the delay is added, so Join lines up with the placement and not with the
    // delayed start. After 2 seconds of steps, appending a child with delay 0.5 and duration 1
    // stores 2, places it at 2.5 and ends the sequence at 3.5; a joined tween then starts at 2.
    sequence->lastStepAt = at;
    // The delay moves into the step's place, because only Advance applies delays and children do
    // not pass through it.
    at += child->delay;
    child->delay = 0.0;
    child->parent = sequence->slot;
    // Covers all of the child's loops, which is why Goto can hand it a time beyond its first loop.
    double span = loopLength * child->loops;
    sequence->steps.push_back(SequenceStep{at, span, child->slot, nullptr});
    // An inserted or joined child may end before the current end, which must not shorten the
    // sequence.
    sequence->sequenceDuration = std::max(sequence->sequenceDuration, at + span);
}

void TweenManager::AddInterval(const TweenKey& sequenceKey, float seconds)
{
    TweenRecord* sequence = Find(sequenceKey);
    if (!sequence || sequence->kind != RecordKind::Sequence || sequence->captured ||
        sequence->parent != kNoSlot) {
        Log::Error("[Tween] Cannot add an interval to a sequence that is inactive or has started");
        return;
    }
    // No step is stored; the longer duration alone moves the next Append back, or leaves a wait at
    // the end. A zero, negative or non-finite interval is ignored.
    if (std::isfinite(seconds) && seconds > 0.f) sequence->sequenceDuration += seconds;
}

void TweenManager::AddCallback(const TweenKey& sequenceKey, bool append, float atSeconds,
                               std::function<void()> callback)
{
    TweenRecord* sequence = Find(sequenceKey);
    if (!sequence || sequence->kind != RecordKind::Sequence || sequence->captured ||
        sequence->parent != kNoSlot) {
        Log::Error("[Tween] Cannot add a callback to a sequence that is inactive or has started");
        return;
    }
    if (!callback) return;
    double at =
        append ? sequence->sequenceDuration : (std::isfinite(atSeconds) ? std::max(0.f, atSeconds) : 0.0);
    // The empty child slot marks a callback step for EvaluateSteps. The function is held by shared
    // pointer, so Invoke can keep it alive cheaply while it runs.
    sequence->steps.push_back(
        SequenceStep{at, 0.0, kNoSlot, std::make_shared<const std::function<void()>>(std::move(callback))});
    // A callback placed past the end lengthens the sequence, or its time would not be reached.
    sequence->sequenceDuration = std::max(sequence->sequenceDuration, at);
}

}  // namespace engine
