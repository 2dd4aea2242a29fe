/*
 * Sends pooled icons from a point to the bar's icon and reports their arrival. Play spawns them in
 * one go; each jumps to a random spot nearby, then flies to the icon, where stepFinish runs and
 * Pop bounces it. A shared count of icons under way links the tween callbacks to the routine,
 * which waits for zero and then calls finish.
 */
#include "game/DorskExtension/UI/GetPointBar.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/DorskExtension/Common/PoolObjects.h"

namespace DorskExtension::UI {

void GetPointBar::PlayGetPointEffect(engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                                     std::function<void()> finish)
{
    StartCoroutine(Play(pos, quantities, std::move(stepFinish), std::move(finish)));
}

void GetPointBar::Pop()
{
    if (!icon) return;
    // Arrivals can come faster than the 0.3 second bounce, so the old one is killed and the scale
    // reset before a new one starts.
    iconSeq.Kill();
    icon->SetLocalScale(engine::Vector3(1.f));
    iconSeq = engine::DOTween::Sequence()
                  .Append(engine::DOScale(*icon, 1.3f, 0.1f))
                  .Append(engine::DOScale(*icon, 1.f, 0.2f))
                  .SetUpdate(true);
}

engine::Routine GetPointBar::Play(engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                                  std::function<void()> finish)
{
    // Shared with the tween callbacks, which may outlive this routine (the bar deactivated meanwhile).
    auto pending = std::make_shared<int>(0);
    Common::PoolObjects* pool = Common::PoolObjects::Ins();
    if (quantities > 0 && (!pool || !iconPrefab)) {
        engine::Log::Error("GetPointBar: no object pool or no icon template; no icon flies");
        // Zero skips the loop but not the end of the routine, so finish is still called.
        quantities = 0;
    }
    engine::Ref<GetPointBar> self(this);
    for (int i = 0; i < quantities; ++i) {
        Common::RecylableObject* item = pool->SpawnObject(iconPrefab, &transform());
        // An icon that was not spawned is not counted, so the wait below does not hang on it.
        if (!item) continue;
        engine::Transform& t = item->transform();
        t.SetLocalScale(engine::Vector3(1.f));
        t.SetPosition(pos);
        const engine::Vector3 landing =
            pos + engine::Vector3(engine::Random::Range(-jumpRange, jumpRange),
                                  engine::Random::Range(-jumpRange, jumpRange), 0.f);
        ++*pending;
        const float r = engine::Random::Range(0.4f, 0.6f);
        // Later icons get a larger time budget c, which r splits between jump and flight. For i =
        // 5 and r = 0.5, c is 1.5: the jump takes 0.4 to 0.75 seconds and the flight 0.5 to 0.75.
        const float c = 1.f + 0.1f * static_cast<float>(i);
        const float flyTime = c - c * r;
        engine::Ref<Common::RecylableObject> itemRef(item);
        engine::DOJump(t, landing, jumpPower, 1, engine::Random::Range(0.4f, c * r))
            .SetUpdate(true)
            .OnComplete([self, itemRef, flyTime, pending, stepFinish] {
                GetPointBar* bar = self.Get();
                Common::RecylableObject* flying = itemRef.Get();
                // The bar, its icon or the flying object may be gone by the time the jump ends.
                // The count must drop here too, or finish would never come; stepFinish is not
                // called for such an icon.
                if (!bar || !flying || !bar->icon) {
                    if (flying) flying->Recyle();
                    --*pending;
                    return;
                }
                // The icon's position is read when the flight starts, not at spawn, so a bar that
                // moved during the jump is still hit.
                engine::DOMove(flying->transform(), bar->icon->position(),
                               engine::Random::Range(0.5f, flyTime))
                    .SetUpdate(true)
                    .OnComplete([self, itemRef, pending, stepFinish] {
                        // stepFinish runs even if the bar or the flying object has gone during the
                        // flight; only the recycling and the pop depend on them.
                        if (stepFinish) stepFinish();
                        if (Common::RecylableObject* arrived = itemRef.Get()) arrived->Recyle();
                        if (GetPointBar* counter = self.Get()) counter->Pop();
                        --*pending;
                    });
            });
    }
    auto allArrived = [pending] { return *pending <= 0; };
    // With no icons counted the condition holds from the start.
    co_await engine::WaitUntil(allArrived);
    if (finish) finish();
}

}  // namespace DorskExtension::UI
