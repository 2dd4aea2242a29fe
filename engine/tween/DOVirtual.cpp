#include "engine/tween/DOVirtual.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine::DOVirtual {

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    if (!onUpdate) {
        Log::Error("[Tween] DOVirtual::Float needs an update function");
        return Tween();
    }
    return Tween::To<float>([from] { return from; }, std::move(onUpdate), to, duration);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale)
{
    TweenManager& manager = TweenManager::Current();
    // An empty record whose one loop is the delay; the call is not OnComplete, so chaining an
    // OnComplete on the handle keeps it.
    detail::TweenKey key = manager.Create(nullptr, delay);
    detail::TweenRecord& record = *manager.Find(key);
    record.ease = Ease::Linear;
    record.unscaled = ignoreTimeScale;
    if (callback) record.finish = std::make_shared<const std::function<void()>>(std::move(callback));
    return Tween(key);
}

}  // namespace engine::DOVirtual
