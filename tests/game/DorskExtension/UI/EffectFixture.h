#pragma once

#include <functional>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

namespace tavrin::test {

// A canvas on the default screen, and template instances under it.
class EffectFixture : public UiFixture {
protected:
    static constexpr int kSecond = 60;  // frames of HeadlessWorld::kFrame

    EffectFixture() : canvas(MakeCanvas()) {}

    // An element built as a template instance: the build sets the fields before any Awake runs.
    engine::ui::RectTransform& Instance(const std::string& name,
                                        const std::function<void(engine::GameObject&)>& build)
    {
        auto prefab = engine::MakePrefab(name, build);
        auto& object = engine::ui::RectTransform::Instantiate(*prefab, &canvas.transform());
        return static_cast<engine::ui::RectTransform&>(object.transform());
    }

    void Pause() { engine::Time::SetTimeScale(0.f); }

    engine::ui::Canvas& canvas;
};

}  // namespace tavrin::test
