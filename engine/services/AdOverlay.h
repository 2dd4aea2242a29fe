#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
namespace ui {
class Text;
}
}  // namespace engine

namespace engine::services {

// What the local ad network draws: a full-screen advertisement above every screen (a title, a body
// the viewer can tap, a countdown and a close button) and a banner strip at the bottom. Built on the
// first use into the world's surviving scene; the backdrop takes every pointer while it shows.
class AdOverlay {
public:
    // Sorting orders above every screen layer of the game.
    static constexpr int kFullScreenOrder = 30000;
    static constexpr int kBannerOrder = 29000;

    explicit AdOverlay(World& world) : world_(world) {}

    void ShowFullScreen(const std::string& title, std::function<void()> onClose,
                        std::function<void()> onClick);
    // seconds > 0 shows "<prefix> <seconds>"; 0 hides the countdown. The close button shows when
    // closable is set.
    void SetCountdown(const std::string& prefix, int seconds, bool closable);
    void HideFullScreen();
    bool isFullScreenShowing() const;
    void SetBannerVisible(bool visible);
    bool isBannerShowing() const;

    // The close button's object while it exists (tests click it through the event system).
    GameObject* closeButton() const { return closeButton_.Get(); }

private:
    void BuildFullScreen();
    void BuildBanner();

    World& world_;
    Ref<GameObject> fullScreen_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> banner_;
    ui::Text* title_ = nullptr;
    ui::Text* countdown_ = nullptr;
    std::function<void()> onClose_;
    std::function<void()> onClick_;
};

}  // namespace engine::services
