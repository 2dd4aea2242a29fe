#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/DorskExtension/GUI/Animation/GUIAnim.h"
#include "game/DorskExtension/GUI/Animation/SlideAnimDirection.h"

// Slides a screen's content in from one side and out to another by tweening the anchored position of
// rootMotion. The moves run on real time (they go on while the time scale is 0) and carry this
// component's instance id as tween id. Every move first kills the running one without completing it:
// opening during a slide-out cancels the slide-out (and the deactivation it would bring), closing
// during a slide-in cancels the slide-in and its finish.
class SlideAnim : public DorskExtension::GUI::Animation::GUIAnim {
public:
    // Places rootMotion at GetPosition(openDirection) and tweens it to rootAnchorPosition.
    void Open(DorskExtension::GUI::GUIAction finish) override;
    // Places rootMotion at rootAnchorPosition and tweens it to GetPosition(closeDirection).
    void Close(DorskExtension::GUI::GUIAction finish) override;

    // The off-screen anchored position of a side, in canvas units of rootMotion's canvas (the screen
    // size when it has none): Left (-W, 0), Right (W, 0), Up (0, H), Down and anything else (0, -H).
    // Read at the moment of the call, so it follows window resizes.
    engine::Vector2 GetPosition(SlideAnimDirection direction) const;

    // Takes rootAnchorPosition from rootMotion (z = 0).
    void Awake() override;

    SlideAnimDirection openDirection = SlideAnimDirection::Left;
    SlideAnimDirection closeDirection = SlideAnimDirection::Left;
    engine::Ease openEase = engine::kDefaultEase;
    engine::Ease closeEase = engine::kDefaultEase;
    // The moving root of the screen's content; set in the template, before the component wakes.
    engine::Ref<engine::ui::RectTransform> rootMotion;
    // Seconds of either move.
    float timeMove = 0.5f;
    // Rest position of rootMotion.
    engine::Vector3 rootAnchorPosition{0.f};

private:
    void Move(engine::Vector2 from, engine::Vector2 to, engine::Ease ease,
              DorskExtension::GUI::GUIAction finish);
};
