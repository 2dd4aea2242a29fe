/*
 * Builds and drives two canvases, a full-screen ad and a banner strip, each created when first
 * shown and afterwards switched on and off. ShowFullScreen stores the caller's callbacks and sets
 * the title; the buttons, wired at build time, call whichever callbacks are stored when tapped.
 * SetCountdown updates the text and the close button, and HideFullScreen drops the callbacks. The
 * roots survive scene loads, so the built objects are reused across scenes.
 */
#include "engine/services/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::services {

namespace {

using ui::RectTransform;

// Creates a child with a RectTransform as its transform, which is what makes the cast below valid.
// Equal anchors pin the element to one point of the parent with a size of its own; anchors from 0
// to 1 stretch it with the parent, so a zero size delta fills it.
RectTransform& Element(World& world, const char* name, Transform& parent, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 position, Vector2 size)
{
    GameObject& object = world.CreateGameObjectWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

ui::Text& Label(RectTransform& rect, const std::string& text, int size, Color color)
{
    auto& label = rect.gameObject().AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(ui::TextAnchor::MiddleCenter);
    // Labels lie over the buttons' images; as a target, the text could take a tap meant for the
    // button.
    label.SetRaycastTarget(false);
    return label;
}

GameObject& CanvasRoot(World& world, const char* name, int order)
{
    GameObject& object = world.CreateGameObjectWith<RectTransform>(name);
    object.AddComponent<ui::Canvas>().SetSortingOrder(order);
    world.DontDestroyOnLoad(object);
    return object;
}

}  // namespace

void AdOverlay::BuildFullScreen()
{
    GameObject& root = CanvasRoot(world_, "AdOverlay", kFullScreenOrder);
    Transform& top = root.transform();
    // The backdrop covers the screen and swallows every touch meant for the game below.
    RectTransform& backdrop = Element(world_, "Backdrop", top, {0.f, 0.f}, {1.f, 1.f}, {}, {});
    backdrop.gameObject().AddComponent<ui::Image>().SetColor({0.06f, 0.07f, 0.1f, 0.96f});

    RectTransform& body =
        Element(world_, "Body", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 40.f}, {860.f, 1100.f});
    body.gameObject().AddComponent<ui::Image>().SetColor({0.98f, 0.78f, 0.25f, 1.f});
    // The callback is read at tap time, so one wiring serves successive ads. It is empty after
    // HideFullScreen, and calling an empty std::function throws, hence the check.
    body.gameObject().AddComponent<ui::Button>().onClick.Add([this] {
        if (onClick_) onClick_();
    });
    RectTransform& tag = Element(world_, "Tag", body, {0.f, 1.f}, {0.f, 1.f}, {110.f, -40.f}, {200.f, 60.f});
    Label(tag, "Ad", 40, {0.2f, 0.2f, 0.2f, 1.f});
    RectTransform& title =
        Element(world_, "Title", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 80.f}, {800.f, 200.f});
    title_ = &Label(title, "", 72, {0.15f, 0.12f, 0.1f, 1.f});
    RectTransform& countdown =
        Element(world_, "Countdown", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -120.f}, {800.f, 120.f});
    countdown_ = &Label(countdown, "", 56, {0.15f, 0.12f, 0.1f, 1.f});

    RectTransform& close =
        Element(world_, "Close", top, {1.f, 1.f}, {1.f, 1.f}, {-90.f, -90.f}, {120.f, 120.f});
    close.gameObject().AddComponent<ui::Image>().SetColor({1.f, 1.f, 1.f, 0.9f});
    close.gameObject().AddComponent<ui::Button>().onClick.Add([this] {
        if (onClose_) onClose_();
    });
    RectTransform& cross = Element(world_, "Label", close, {0.f, 0.f}, {1.f, 1.f}, {}, {});
    Label(cross, "X", 64, {0.1f, 0.1f, 0.1f, 1.f});
    fullScreen_ = &root;
    closeButton_ = &close.gameObject();
}

void AdOverlay::BuildBanner()
{
    GameObject& root = CanvasRoot(world_, "AdBanner", kBannerOrder);
    // The position is half the height, 80 for 160, so with a centred pivot the strip rests on the
    // screen's bottom edge.
    RectTransform& strip =
        Element(world_, "Strip", root.transform(), {0.f, 0.f}, {1.f, 0.f}, {0.f, 80.f}, {0.f, 160.f});
    strip.gameObject().AddComponent<ui::Image>().SetColor({0.2f, 0.55f, 0.95f, 1.f});
    RectTransform& text = Element(world_, "Label", strip, {0.f, 0.f}, {1.f, 1.f}, {}, {});
    Label(text, "Advertisement", 48, {1.f, 1.f, 1.f, 1.f});
    banner_ = &root;
}

// The countdown and close button keep what the last SetCountdown gave them, so each new ad needs
// its own call to that.
void AdOverlay::ShowFullScreen(const std::string& title, std::function<void()> onClose,
                               std::function<void()> onClick)
{
    // Building also sets title_ and countdown_, plain pointers into the canvas, so it has to come
    // before the title is set.
    if (!fullScreen_) BuildFullScreen();
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
    title_->SetText(title);
    fullScreen_->SetActive(true);
}

// Before the first ShowFullScreen there is nothing to update, and the values are not remembered
// for later.
void AdOverlay::SetCountdown(const std::string& prefix, int seconds, bool closable)
{
    if (!fullScreen_) return;
    countdown_->SetText(seconds > 0 ? prefix + " " + std::to_string(seconds) : std::string());
    if (closeButton_) closeButton_->SetActive(closable);
}

void AdOverlay::HideFullScreen()
{
    onClose_ = nullptr;
    onClick_ = nullptr;
    if (fullScreen_) fullScreen_->SetActive(false);
}

bool AdOverlay::isFullScreenShowing() const
{
    return fullScreen_ && fullScreen_->activeSelf();
}

void AdOverlay::SetBannerVisible(bool visible)
{
    // Hiding a banner that was never shown builds nothing.
    if (visible && !banner_) BuildBanner();
    if (banner_) banner_->SetActive(visible);
}

bool AdOverlay::isBannerShowing() const
{
    return banner_ && banner_->activeSelf();
}

}  // namespace engine::services
