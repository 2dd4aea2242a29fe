#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/DorskExtension/Common/Singleton.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The loading view of the start-up scene (a scene object, not a screen of the screen manager): a bar
// that fills over timeLoad seconds, a wait for the data store, then a fade of every image while the
// caller's finish already runs. Both moves run on real time.
class LoadingGUITavrin : public DorskExtension::Common::Singleton<LoadingGUITavrin> {
public:
    // Starts the first load; a second call restarts the bar from 0.
    void FirstLoad(std::function<void()> finish);

    engine::Ref<engine::ui::Image> loadingProgress;
    // Every image of the view, shown and faded together.
    std::vector<engine::Ref<engine::ui::Image>> images;
    // Captions of the view, shown and faded with the images.
    std::vector<engine::Ref<engine::ui::Text>> texts;
    float timeLoad = 3.f;
    float timeFade = 0.5f;
    std::string loadingTweenID = "loadingTween";

private:
    engine::Routine IEFirstLoad(std::function<void()> finish);
    void ActiveAll(bool isActive);
    void FadeAll();
};
