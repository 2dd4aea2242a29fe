/*
 * Runs the start-up view as a coroutine: show everything, fill the bar, wait for the data store,
 * then fade out. The bar always plays its full time even if the data is ready sooner, and slow
 * data holds it full until loading ends. All tweens share loadingTweenID, so a new run can stop
 * those of the previous one.
 */
#include "game/Scripts/GUI/LoadingGUITavrin.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

void LoadingGUITavrin::FirstLoad(std::function<void()> finish)
{
    StartCoroutine(IEFirstLoad(std::move(finish)));
}

engine::Routine LoadingGUITavrin::IEFirstLoad(std::function<void()> finish)
{
    // Stops an old fade as well as an old bar; a fade left running would pull the images back to
    // transparent.
    engine::Tween::Kill(loadingTweenID);
    ActiveAll(true);
    // Shared with the tween's completion, which may outlive a restarted run.
    auto barDone = std::make_shared<bool>(false);
    if (engine::ui::Image* bar = loadingProgress.Get()) {
        bar->SetFillAmount(0.f);
        engine::ui::DOFillAmount(*bar, 1.f, timeLoad)
            .SetEase(engine::Ease::InOutSine)
            .SetUpdate(true)
            .SetId(loadingTweenID)
            .OnComplete([barDone] { *barDone = true; });
    } else {
        *barDone = true;
    }
    auto barFull = [barDone] { return *barDone; };
    co_await engine::WaitUntil(barFull);
    auto dataLoaded = [] {
        const DataManagerTavrin* data = DataManagerTavrin::Ins();
        // A store that does not exist yet counts as not loaded, so the wait also covers its
        // creation.
        return data && data->IsDataLoaded();
    };
    co_await engine::WaitUntil(dataLoaded);
    // Starts the fades and returns at once, so finish runs while the view is still visible.
    FadeAll();
    if (finish) finish();
}

// Changes only the alpha and keeps each colour; the objects themselves are not switched on or off.
void LoadingGUITavrin::ActiveAll(bool isActive)
{
    engine::Log::Info(std::string("Load: ") + (isActive ? "True" : "False"));
    for (const auto& image : images) {
        if (engine::ui::Image* i = image.Get()) {
            engine::Color color = i->color();
            color.a = isActive ? 1.f : 0.f;
            i->SetColor(color);
        }
    }
    for (const auto& text : texts) {
        if (engine::ui::Text* t = text.Get()) {
            engine::Color color = t->color();
            color.a = isActive ? 1.f : 0.f;
            t->SetColor(color);
        }
    }
}

void LoadingGUITavrin::FadeAll()
{
    for (const auto& image : images) {
        if (engine::ui::Image* i = image.Get())
            engine::ui::DOFade(*i, 0.f, timeFade).SetUpdate(true).SetId(loadingTweenID);
    }
    for (const auto& text : texts) {
        if (engine::ui::Text* t = text.Get())
            engine::ui::DOFade(*t, 0.f, timeFade).SetUpdate(true).SetId(loadingTweenID);
    }
}
