#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// Writes every pointer event it gets as "<object>:<event>" into a shared journal.
class PointerRecorder : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler,
                        public engine::ui::IPointerMoveHandler {
public:
    explicit PointerRecorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(engine::ui::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::ui::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::ui::PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(engine::ui::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::ui::PointerEventData&) override { Note("endDrag"); }
    void OnPointerMove(engine::ui::PointerEventData&) override { Note("move"); }

private:
    void Note(const char* event) { journal_.push_back(name() + ":" + event); }
    std::vector<std::string>& journal_;
};

// A headless world with the default 1080 x 1920 screen (one canvas unit = one pixel) and helpers to
// build interface trees and drive fingers through engine::Input.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { engine::Screen::Reset(); }
    ~UiFixture() override { engine::Screen::Reset(); }

    engine::World& world() { return headless.world(); }

    engine::ui::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        auto& object = world().CreateGameObjectWith<engine::ui::RectTransform>(name);
        auto& canvas = object.AddComponent<engine::ui::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A centre-anchored element; position is relative to the parent's centre.
    engine::ui::RectTransform& Element(const std::string& name, engine::Transform& parent,
                                       engine::Vector2 position, engine::Vector2 size)
    {
        auto& object = world().CreateGameObjectWith<engine::ui::RectTransform>(name, &parent);
        auto& rect = static_cast<engine::ui::RectTransform&>(object.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // An element with a raycast-target image.
    engine::ui::RectTransform& Panel(const std::string& name, engine::Transform& parent,
                                     engine::Vector2 position, engine::Vector2 size)
    {
        auto& rect = Element(name, parent, position, size);
        rect.gameObject().AddComponent<engine::ui::Image>();
        return rect;
    }

    void Press(engine::Vector2 at, int finger = 0)
    {
        engine::Input::TouchDown(finger, at);
        headless.Step();
    }
    void Move(engine::Vector2 to, int finger = 0)
    {
        engine::Input::TouchMove(finger, to);
        headless.Step();
    }
    void Release(engine::Vector2 at, int finger = 0)
    {
        engine::Input::TouchUp(finger, at);
        headless.Step();
        headless.Step();  // the finger leaves the touch list
    }
    void Tap(engine::Vector2 at, int finger = 0)
    {
        Press(at, finger);
        Release(at, finger);
    }

    // Screen point of the centre of the screen, plus an offset in pixels.
    static engine::Vector2 Center(engine::Vector2 offset = {0.f, 0.f})
    {
        return engine::Vector2(540.f, 960.f) + offset;
    }

    std::vector<std::string> journal;  // outlives the world, whose teardown may still raise events
    HeadlessWorld headless;
};

}  // namespace tavrin::test
