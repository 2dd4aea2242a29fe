/*
 * Turns a line of JSON into input, frames or a reading of the game, and the outcome back into a
 * line of JSON. HandleLine parses, Execute picks a handler by name, and the handler answers
 * through Done or Refuse. Handlers that play the game put touches and keys into engine::Input and
 * interleave them with RunFrames, which alone advances the game and counts frames. Some commands
 * only queue input, so a later command has to run the frame that shows it. A held joystick is
 * remembered between commands, with the point where its finger went down.
 */
#include "app/AutomationDriver.h"

#include <array>
#include <cmath>
#include <limits>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace app {

using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr long long kMaxStepFrames = 10'000'000;  // about 46 hours of game time
// Fingers of their own, so a held joystick and a tap never share a touch.
constexpr int kTapFinger = 7;
// This finger stays down from one joystick command to the next, while taps and drags may come in
// between.
constexpr int kJoystickFinger = 8;
// Only the default for a drag: the "finger" field there and in Touch accepts 0 to 20, which
// includes these three ids.
constexpr int kDragFinger = 9;

json Refuse(std::string error)
{
    return json{{"ok", false}, {"error", std::move(error)}};
}
// Expects an object, since "ok" is added by key. It is written last, so it replaces a field of
// that name.
json Done(json fields = json::object())
{
    fields["ok"] = true;
    return fields;
}

// Walks up to the root, putting each parent's name in front: PlayButton, then HomeGUI/PlayButton,
// and so on. No index is added, so siblings with the same name get the same path.
std::string PathOf(const engine::Transform& transform)
{
    std::string path = transform.gameObject().name();
    for (const engine::Transform* t = transform.parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Reads a whole number field within [low, high]; the error names the field.
std::optional<long long> WholeField(const json& args, const char* field, long long low, long long high,
                                    std::string& error)
{
    // A missing field fails like a wrong one, so callers test contains() first where the field is
    // optional. 2 passes, but 2.0 is refused because JSON parsing stores it as a float.
    auto it = args.find(field);
    if (it == args.end() || !it->is_number_integer() || it->get<long long>() < low ||
        it->get<long long>() > high) {
        error = std::string("\"") + field + "\" must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return std::nullopt;
    }
    return it->get<long long>();
}

std::optional<double> NumberField(const json& args, const char* field, std::string& error)
{
    auto it = args.find(field);
    if (it == args.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        error = std::string("\"") + field + "\" must be a number";
        return std::nullopt;
    }
    return it->get<double>();
}

std::optional<std::string> StringField(const json& args, const char* field, std::string& error)
{
    auto it = args.find(field);
    if (it == args.end() || !it->is_string()) {
        error = std::string("\"") + field + "\" must be a string";
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Both coordinates are needed and a third is refused, so [270, 480] passes and [270, 480, 0] does
// not.
std::optional<engine::Vector2> PointField(const json& args, const char* field, std::string& error)
{
    auto it = args.find(field);
    if (it == args.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number() || !std::isfinite((*it)[0].get<double>()) ||
        !std::isfinite((*it)[1].get<double>())) {
        error = std::string("\"") + field + "\" must be a screen point [x, y] in pixels";
        return std::nullopt;
    }
    return engine::Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
}

std::optional<engine::KeyCode> KeyFromName(std::string_view name)
{
    using engine::KeyCode;
    // Letters, digits and function keys are found by offset, which relies on their KeyCode values
    // being consecutive: "C" and "c" both give A + 2. The longer names below must match exactly,
    // case included.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 13> named{{
        {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},
        {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},
        {"Space", KeyCode::Space},
        {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"LeftShift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift},
        {"LeftControl", KeyCode::LeftControl},
        {"RightControl", KeyCode::RightControl},
    }};
    for (const auto& [keyName, code] : named)
        if (keyName == name) return code;
    // "F" alone was taken as a letter above. "F10" reads as 10 and gives F1 + 9, while "F0" and
    // "F13" fall through to no key. The length limit keeps number at 99 or less.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (number - 1));
    }
    return std::nullopt;
}

// The order decides when an object has several of these components: a button that also carries an
// image is a "button". Elements relies on these exact strings to tell controls from the rest.
const char* KindOf(const engine::GameObject& object)
{
    if (object.GetComponent<engine::ui::Button>()) return "button";
    if (object.GetComponent<engine::ui::Slider>()) return "slider";
    if (object.GetComponent<engine::ui::Joystick>()) return "joystick";
    if (object.GetComponent<engine::ui::Text>()) return "text";
    if (object.GetComponent<engine::ui::Image>()) return "image";
    return "element";
}

json RectOf(const engine::ui::RectTransform& rect)
{
    engine::ui::Rect r = rect.screenRect();
    return json::array({r.x, r.y, r.width, r.height});
}

// The point a finger is put on: a rect at (100, 200) sized 80 by 40 gives (140, 220).
engine::Vector2 CentreOf(const engine::ui::RectTransform& rect)
{
    engine::ui::Rect r = rect.screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Whether a person could see the element: not scaled away to nothing (a hidden pop-up part), and a
// text not faded out (the loading screen's words stay behind the screens, transparent).
bool Seen(const engine::ui::RectTransform& rect)
{
    const engine::ui::Rect r = rect.screenRect();
    // Written as a negated test so that a NaN size, which fails both comparisons, also counts as
    // unseen.
    if (!(r.width > 0.5f && r.height > 0.5f)) return false;
    const auto* text = rect.gameObject().GetComponent<engine::ui::Text>();
    // Fading is weighed for texts only, so a button inside a transparent group still counts as
    // seen.
    if (!text) return true;
    float alpha = text->color().a;
    // Starts at the text's own object and multiplies in each CanvasGroup up to the root: a text at
    // 0.8 in a group at 0.5 ends at 0.4 and is seen. One group at 0 hides it and ends the walk.
    for (const engine::Transform* at = &rect.transform(); at && alpha > 0.f; at = at->parent())
        if (const auto* group = at->gameObject().GetComponent<engine::ui::CanvasGroup>())
            alpha *= group->alpha();
    return alpha > 0.f;
}

// Null when the world has no event system, which callers take as no interface being there.
engine::ui::EventSystem* EventsOf(engine::World& world)
{
    return world.FindSubsystem<engine::ui::EventSystem>();
}

}  // namespace

// The session is kept by reference and must outlive the driver. runFrame must hold a callable,
// because calling an empty std::function throws.
AutomationDriver::AutomationDriver(GameSession& session, FrameRunner runFrame)
    : session_(session), runFrame_(std::move(runFrame))
{
}

std::string AutomationDriver::HandleLine(std::string_view line)
{
    std::string error;
    std::optional<AutomationCommand> command = ParseAutomationCommand(line, error);
    json answer = command ? Execute(*command) : Refuse(error);
    // Only a parsed command can have its id echoed. A line that failed to parse is answered
    // without one.
    if (command) {
        if (auto id = command->args.find("id"); id != command->args.end()) answer["id"] = *id;
    }
    // No indent keeps the answer on one line, and line breaks inside strings are escaped. The
    // replace handler swaps invalid UTF-8 for a substitute character where dump would otherwise
    // throw; error texts cut at a byte count can split a character in this way.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Needs no driver and carries no id, so it suits a line that was never parsed, such as one refused
// for its length.
std::string AutomationDriver::RefusalLine(const std::string& error)
{
    return Refuse(error).dump(-1, ' ', false, json::error_handler_t::replace);
}

json AutomationDriver::Execute(const AutomationCommand& command)
{
    const std::string& name = command.name;
    const json& args = command.args;
    if (name == "screens") return Screens();
    if (name == "elements") return Elements(args);
    if (name == "tap") return Tap(args);
    if (name == "key") return Key(args);
    if (name == "joystick") return Joystick(args);
    if (name == "drag") return Drag(args);
    if (name == "touch") return Touch(args);
    if (name == "step") return Step(args);
    if (name == "get") return Get(args);
    if (name == "set_pref") return SetPref(args);
    if (name == "get_pref") return GetPref(args);
    if (name == "screenshot") return Screenshot(args);
    // Only sets the flag, so this answer can still be sent. The owner has to poll quitRequested()
    // and stop.
    if (name == "quit") {
        quit_ = true;
        return Done();
    }
    return Refuse("unknown command \"" + name.substr(0, 40) + "\"");
}

// Every answer from here has "frames", refusals included, and callers add these counts up without
// testing for the field. A count of 0 succeeds and runs nothing.
json AutomationDriver::RunFrames(long long count)
{
    json answer = Done();
    long long ran = 0;
    for (; ran < count; ++ran) {
        // A frame that could not run is not counted: if the third call fails, the answer says 2.
        // Setting quit_ ends the session the same way the quit command does.
        if (!runFrame_()) {
            quit_ = true;
            answer = Refuse("the game has ended (its window was closed)");
            break;
        }
        ++frames_;
        if (std::string failure = session_.DataFailure(); !failure.empty()) {
            answer = Refuse("the game data did not load: " + failure);
            // The break skips the loop's own increment, yet this frame did run, so it is counted
            // by hand. A failure seen after the third frame answers 3.
            ++ran;
            break;
        }
    }
    answer["frames"] = ran;
    return answer;
}

json AutomationDriver::Screens() const
{
    json list = json::array();
    // Without a GUI controller the list is empty and the answer is still ok.
    if (auto* gui = DorskExtension::GUI::GUIController::Ins()) {
        for (const auto& [name, screen] : gui->listGuis()) {
            const auto* base = screen.Get();
            if (!base) continue;
            // A screen is open only when its object is active and its own flag is set; either one
            // alone is not enough. Get("screens") filters on this field.
            list.push_back({{"name", name},
                            {"layer", static_cast<int>(base->layer())},
                            {"open", base->gameObject().activeInHierarchy() && base->isOpenning}});
        }
    }
    return Done({{"screens", std::move(list)}});
}

json AutomationDriver::Elements(const json& args) const
{
    std::string error;
    std::string under;
    if (args.contains("under")) {
        auto text = StringField(args, "under", error);
        if (!text) return Refuse(error);
        under = *text;
    }
    const bool all = args.value("all", false);
    json list = json::array();
    auto* events = EventsOf(session_.world());
    // No event system means nothing to list, which is an empty success and not a refusal.
    if (!events) return Done({{"elements", std::move(list)}});
    // A std::function because the lambda has to call itself by name.
    std::function<void(engine::Transform&, bool)> walk = [&](engine::Transform& transform, bool isRoot) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(&transform);
        // Returning here drops the whole subtree, so not even "all" lists inactive elements or
        // what lies below an object without a RectTransform.
        if (!rect || !transform.gameObject().activeInHierarchy()) return;
        if (!isRoot && rect->IsCanvasRoot()) return;  // listed from its own canvas
        const engine::GameObject& object = transform.gameObject();
        const std::string path = PathOf(transform);
        const char* kind = KindOf(object);
        const bool control = std::string_view(kind) == "button" || std::string_view(kind) == "slider" ||
                             std::string_view(kind) == "joystick";
        // A plain prefix test on the text, not on whole path parts: "HomeGUI/Play" matches both
        // "HomeGUI/PlayButton" and "HomeGUI/Play/Icon".
        const bool inScope = under.empty() || path.rfind(under, 0) == 0;
        // "all" lifts both the limit to controls and texts and the visibility test.
        if (inScope && (all || ((control || std::string_view(kind) == "text") && Seen(*rect)))) {
            json element{{"path", path}, {"kind", kind}, {"rect", RectOf(*rect)}};
            if (auto* text = object.GetComponent<engine::ui::Text>()) element["text"] = text->text();
            if (auto* selectable = object.GetComponent<engine::ui::Selectable>())
                element["interactable"] = selectable->interactable();
            list.push_back(std::move(element));
        }
        // Children are visited even when this element was left out, since a plain container or one
        // outside the scope can hold elements that qualify.
        for (engine::Transform* child : transform.children()) walk(*child, false);
    };
    for (engine::ui::Canvas* canvas : events->CanvasesInSortOrder())
        walk(canvas->gameObject().transform(), true);
    return Done({{"elements", std::move(list)}});
}

// All checks come before the first touch, so a refused path, a hidden element or a covered one
// leaves the input untouched. The finger then goes down, frames run, it goes up, and two more
// frames run.
json AutomationDriver::Tap(const json& args)
{
    std::string error;
    auto path = StringField(args, "path", error);
    if (!path) return Refuse(error);
    long long frames = 2;
    if (args.contains("frames")) {
        auto held = WholeField(args, "frames", 1, 600, error);
        if (!held) return Refuse(error);
        frames = *held;
    }
    engine::GameObject* object = session_.world().Find(*path);
    if (!object) return Refuse("no active element at \"" + path->substr(0, 200) + "\"");
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&object->transform());
    if (!rect) return Refuse("\"" + path->substr(0, 200) + "\" is not an interface element");
    auto* events = EventsOf(session_.world());
    if (!events) return Refuse("no interface is shown");
    const engine::Vector2 at = CentreOf(*rect);
    // Asks what a finger at the centre would really hit, so an element covered only at its edges
    // can still be tapped.
    engine::ui::RaycastResult hit = events->Raycast(at);
    if (!hit.isValid()) return Refuse("\"" + path->substr(0, 200) + "\" takes no taps where it is drawn");
    // A hit on a descendant counts, as when the label lies on top of its button. A hit on an
    // ancestor does not, and its path is named in the refusal.
    if (hit.gameObject != object && !hit.gameObject->transform().IsChildOf(object->transform()))
        return Refuse("\"" + path->substr(0, 200) + "\" is covered by \"" +
                      PathOf(hit.gameObject->transform()) + "\"");
    engine::Input::TouchDown(kTapFinger, at);
    // The finger is held for one frame less than asked, but for at least one. The default of 2
    // holds for 1 frame and, with the 2 below, answers 3; a request of 10 holds for 9 and answers
    // 11.
    json answer = RunFrames(frames - 1 > 0 ? frames - 1 : 1);
    if (!answer["ok"].get<bool>()) return answer;
    engine::Input::TouchUp(kTapFinger, at);
    json after = RunFrames(2);  // the release, then the finger leaves the touch list
    after["frames"] = answer["frames"].get<long long>() + after["frames"].get<long long>();
    return after;
}

json AutomationDriver::Key(const json& args)
{
    std::string error;
    auto name = StringField(args, "key", error);
    if (!name) return Refuse(error);
    auto action = StringField(args, "action", error);
    if (!action) return Refuse(error);
    std::optional<engine::KeyCode> key = KeyFromName(*name);
    if (!key)
        return Refuse("unknown key \"" + name->substr(0, 20) +
                      "\" (letters, digits, Left, Right, Up, Down, "
                      "Space, Return, Escape, Backspace, Tab, shifts, controls, F1-F12)");
    // Down and up run no frame. The key stays pressed over later commands until an "up" for it
    // arrives.
    if (*action == "down") {
        engine::Input::PressKey(*key);
        return Done();
    }
    if (*action == "up") {
        engine::Input::ReleaseKey(*key);
        return Done();
    }
    if (*action == "tap") {
        engine::Input::PressKey(*key);
        json answer = RunFrames(1);
        // Released whatever the frame answered, so a failed frame does not leave the key down. No
        // frame runs after it, so the next one run is the first to follow the release.
        engine::Input::ReleaseKey(*key);
        return answer;
    }
    return Refuse("\"action\" must be \"down\", \"up\" or \"tap\"");
}

engine::ui::Joystick* AutomationDriver::FindJoystick()
{
    // A stick may wait hidden until a finger lands on its touch area (its parent), as a floating
    // stick does: then the press goes to the middle of that area and the stick comes under it.
    auto* events = EventsOf(session_.world());
    if (!events) return nullptr;
    // Takes the first canvas in sort order whose stick qualifies. Only one stick is looked at in
    // each canvas.
    for (engine::ui::Canvas* canvas : events->CanvasesInSortOrder()) {
        if (!canvas->gameObject().activeInHierarchy()) continue;
        auto* stick = canvas->gameObject().GetComponentInChildren<engine::ui::Joystick>(true);
        if (stick &&
            (stick->gameObject().activeInHierarchy() ||
             (stick->transform().parent() && stick->transform().parent()->gameObject().activeInHierarchy())))
            return stick;
    }
    return nullptr;
}

// Works in two stages: if no finger is down yet, it presses and runs a frame so the stick can take
// the press, then it moves the finger by the push. Later pushes skip the press and only move the
// finger, so they need no frame here.
json AutomationDriver::Joystick(const json& args)
{
    std::string error;
    auto x = NumberField(args, "x", error);
    if (!x) return Refuse(error);
    auto y = NumberField(args, "y", error);
    if (!y) return Refuse(error);
    engine::Vector2 push(static_cast<float>(*x), static_cast<float>(*y));
    // Shortens a push beyond the unit circle but keeps its direction: (1, 1) becomes about (0.71,
    // 0.71), while (0.3, 0.4) stays as it is.
    if (glm::length(push) > 1.f) push = glm::normalize(push);
    // Letting go needs no stick: the screen under the finger may have closed meanwhile.
    if (push == engine::Vector2(0.f)) {
        // Letting go when nothing is held is accepted and sends no touch. No frame runs here
        // either way.
        if (joystickHeld_) engine::Input::TouchUp(kJoystickFinger, joystickCentre_);
        joystickHeld_ = false;
        return Done();
    }
    engine::ui::Joystick* stick = FindJoystick();
    if (!stick) return Refuse("no joystick on screen");
    // The game let go of a held stick (a screen came over it and went): the finger lifts for a frame,
    // then presses again.
    if (joystickHeld_ && !stick->isPressed()) {
        engine::Input::TouchUp(kJoystickFinger, joystickCentre_);
        joystickHeld_ = false;
        json lifted = RunFrames(1);
        if (!lifted["ok"].get<bool>()) return lifted;
        // A frame has run since the stick was found and the screen may have changed, so the
        // pointer is fetched again.
        stick = FindJoystick();
        if (!stick) return Refuse("no joystick on screen");
    }
    auto* area = stick->background()
                     ? stick->background()
                     : dynamic_cast<engine::ui::RectTransform*>(&stick->gameObject().transform());
    if (!area) return Refuse("the joystick has no area on screen");
    // Half the width is a full push: with an area 200 pixels wide, (0.5, 0) moves the finger 50
    // pixels to the right.
    const float radius = area->screenRect().width * 0.5f;
    auto* touchArea = dynamic_cast<engine::ui::RectTransform*>(stick->transform().parent());
    // Chosen only when a new press begins. While the finger is held, pushes are measured from the
    // point it first touched, even if the stick has moved. A visible stick is pressed at its own
    // centre, a hidden one at the centre of its touch area.
    if (!joystickHeld_)
        joystickCentre_ =
            stick->gameObject().activeInHierarchy() || !touchArea ? CentreOf(*area) : CentreOf(*touchArea);
    const engine::Vector2 centre = joystickCentre_;
    if (!joystickHeld_) {
        // As with a tap: a finger that would land on another screen does not reach the stick.
        auto* events = EventsOf(session_.world());
        // events needs no null test, because FindJoystick gives a stick only when the event system
        // exists.
        const engine::ui::RaycastResult hit = events->Raycast(centre);
        // The touch area is accepted as the target as well as the stick, because a hidden stick
        // has to be woken through its parent.
        engine::Transform& owner =
            touchArea ? static_cast<engine::Transform&>(*touchArea) : static_cast<engine::Transform&>(*area);
        if (!hit.isValid() ||
            (hit.gameObject != &owner.gameObject() && !hit.gameObject->transform().IsChildOf(owner)))
            return Refuse(hit.isValid()
                              ? "the joystick is covered by \"" + PathOf(hit.gameObject->transform()) + "\""
                              : std::string("the joystick takes no touch where it is drawn"));
        engine::Input::TouchDown(kJoystickFinger, centre);
        joystickHeld_ = true;
        json pressed = RunFrames(1);
        if (!pressed["ok"].get<bool>()) return pressed;
        // A screen still opening takes no press: the finger lifts again, as a person's would on a
        // stick that did not come up, and the push can be tried again.
        stick = FindJoystick();
        if (!stick || !stick->isPressed()) {
            engine::Input::TouchUp(kJoystickFinger, centre);
            joystickHeld_ = false;
            return Refuse("the joystick took no press (its screen takes no touch yet)");
        }
    }
    // The finger stays down here after the command ends. Frames have to be run by a later command
    // for the push to take effect over time.
    engine::Input::TouchMove(kJoystickFinger, centre + push * radius);
    return Done();
}

// Every field is checked before the finger goes down, so a bad "frames" or "finger" leaves no
// touch behind.
json AutomationDriver::Drag(const json& args)
{
    std::string error;
    auto from = PointField(args, "from", error);
    if (!from) return Refuse(error);
    auto to = PointField(args, "to", error);
    if (!to) return Refuse(error);
    long long frames = 10;
    if (args.contains("frames")) {
        auto count = WholeField(args, "frames", 1, 6000, error);
        if (!count) return Refuse(error);
        frames = *count;
    }
    int finger = kDragFinger;
    if (args.contains("finger")) {
        auto id = WholeField(args, "finger", 0, 20, error);
        if (!id) return Refuse(error);
        finger = static_cast<int>(*id);
    }
    engine::Input::TouchDown(finger, *from);
    long long ran = 0;
    // The frame runs before the move, so the first one sees the finger resting on the start point.
    // Over 10 frames from x = 0 to x = 100 the moves go to 10, 20 and on to 100, where the finger
    // lifts; with the two release frames the answer is 12.
    for (long long i = 1; i <= frames; ++i) {
        json step = RunFrames(1);
        ran += step["frames"].get<long long>();
        if (!step["ok"].get<bool>()) return step;
        // Counting from 1 makes the last value exactly 1, so the path ends on the target with no
        // rounding gap.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        engine::Input::TouchMove(finger, *from + (*to - *from) * t);
    }
    engine::Input::TouchUp(finger, *to);
    json released = RunFrames(2);
    released["frames"] = ran + released["frames"].get<long long>();
    return released;
}

// Only queues the change and runs no frame, so several fingers can be set before one step. The
// caller pairs each "down" with its "up", and x and y are required for "up" too.
json AutomationDriver::Touch(const json& args)
{
    std::string error;
    auto action = StringField(args, "action", error);
    if (!action) return Refuse(error);
    auto finger = WholeField(args, "finger", 0, 20, error);
    if (!finger) return Refuse(error);
    auto x = NumberField(args, "x", error);
    if (!x) return Refuse(error);
    auto y = NumberField(args, "y", error);
    if (!y) return Refuse(error);
    const engine::Vector2 at(static_cast<float>(*x), static_cast<float>(*y));
    const int id = static_cast<int>(*finger);
    if (*action == "down")
        engine::Input::TouchDown(id, at);
    else if (*action == "move")
        engine::Input::TouchMove(id, at);
    else if (*action == "up")
        engine::Input::TouchUp(id, at);
    else
        return Refuse("\"action\" must be \"down\", \"move\" or \"up\"");
    return Done();
}

json AutomationDriver::Step(const json& args)
{
    std::string error;
    // "seconds" wins when both fields are given.
    if (args.contains("seconds")) {
        auto seconds = NumberField(args, "seconds", error);
        if (!seconds || *seconds < 0 || *seconds > kMaxStepFrames * kFrame)
            return Refuse("\"seconds\" must be a number from 0 to " + std::to_string(kMaxStepFrames / 60));
        // Rounds up to whole frames: 0.02 seconds is 1.2 frames and runs 2. The small subtraction
        // stops a quotient that rounding put just above a whole number from costing an extra
        // frame, so 0.05 seconds runs 3. Zero runs none.
        return RunFrames(static_cast<long long>(std::ceil(*seconds / kFrame - 1e-9)));
    }
    auto frames = WholeField(args, "frames", 0, kMaxStepFrames, error);
    if (!frames) return Refuse("give \"frames\" or \"seconds\": " + error);
    return RunFrames(*frames);
}

json AutomationDriver::Get(const json& args) const
{
    std::string error;
    auto value = StringField(args, "value", error);
    if (!value) return Refuse(error);
    engine::World& world = session_.world();
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (*value == "coins" || *value == "keys" || *value == "level") {
        // Coins, keys and level share this test, since all three are read from the data manager.
        if (!data) return Refuse("the game data is not loaded yet");
        // The level is answered one higher than stored, so a CurrentLevel() of 0 reads as 1.
        const long long number = *value == "coins"  ? data->Coin()
                                 : *value == "keys" ? data->Key()
                                                    : data->CurrentLevel() + 1;
        return Done({{"value", number}});
    }
    if (*value == "player") {
        auto* match = GamePlayControllerTavrin::Ins();
        const PlayerTavrin* player = match ? match->CurrentPlayer() : nullptr;
        // Having no match or no player is a normal state, answered as ok with a null value, so a
        // client can poll for the player to appear.
        if (!player) return Done({{"value", nullptr}});
        const engine::Vector3 at = player->transform().position();
        return Done({{"value",
                      {{"team", ToString(match->GetCurTeam())},
                       {"playing", match->IsPlaying()},
                       {"alive", player->IsAlive()},
                       {"position", json::array({at.x, at.y, at.z})}}}});
    }
    if (*value == "time") return Done({{"value", world.time().time}});
    // Counts the frames run by all commands so far, not just the last one.
    if (*value == "frames") return Done({{"value", frames_}});
    if (*value == "screen")
        return Done({{"value", json::array({engine::Screen::width(), engine::Screen::height()})}});
    if (*value == "screens") {
        json open = json::array();
        // The listing is kept in a variable: a range over a member of a temporary would dangle.
        const json listing = Screens();
        for (const auto& screen : listing["screens"])
            if (screen["open"].get<bool>()) open.push_back(screen["name"]);
        return Done({{"value", std::move(open)}});
    }
    if (*value == "text" || *value == "active") {
        auto path = StringField(args, "path", error);
        if (!path) return Refuse(error);
        engine::GameObject* object = world.Find(*path);
        // Answered before the null test below: an element that is not found is a plain false here,
        // but a refusal for "text".
        if (*value == "active") return Done({{"value", object != nullptr}});
        if (!object) return Refuse("no active element at \"" + path->substr(0, 200) + "\"");
        // Looks below the object too, so the path of a button can be used to read its label.
        auto* text = object->GetComponentInChildren<engine::ui::Text>(false);
        if (!text) return Refuse("\"" + path->substr(0, 200) + "\" shows no text");
        return Done({{"value", text->text()}});
    }
    // Reached only after the built-in names, so a value registered as "coins" would not be read.
    // AddValue replaces an earlier reader of the same name.
    if (auto reader = values_.find(*value); reader != values_.end())
        return Done({{"value", reader->second()}});
    return Refuse("unknown value \"" + value->substr(0, 40) + "\"");
}

json AutomationDriver::SetPref(const json& args)
{
    std::string error;
    auto key = StringField(args, "key", error);
    if (!key || key->empty()) return Refuse("\"key\" must be a preference name");
    // The first field present decides, in the order int, float, string. If "int" is there but
    // invalid, the command is refused even when a good "float" came with it.
    if (auto it = args.find("int"); it != args.end()) {
        // The range is tested on the 64-bit value, before the cast that would otherwise change a
        // number such as 3000000000.
        if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<int32_t>::min() ||
            it->get<long long>() > std::numeric_limits<int32_t>::max())
            return Refuse("\"int\" must be a 32-bit whole number");
        engine::PlayerPrefs::SetInt(*key, static_cast<int32_t>(it->get<long long>()));
    } else if (auto it = args.find("float"); it != args.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return Refuse("\"float\" must be a number");
        engine::PlayerPrefs::SetFloat(*key, it->get<float>());
    } else if (auto it = args.find("string"); it != args.end()) {
        if (!it->is_string()) return Refuse("\"string\" must be a string");
        engine::PlayerPrefs::SetString(*key, it->get<std::string>());
    } else {
        return Refuse("give the value as \"int\", \"float\" or \"string\"");
    }
    return Done();
}

json AutomationDriver::GetPref(const json& args) const
{
    std::string error;
    auto key = StringField(args, "key", error);
    if (!key) return Refuse(error);
    const std::string type = args.value("type", std::string("int"));
    // "exists" lets a client tell a stored value from what the getter returns for a missing key.
    // The type is the caller's choice, int by default.
    json answer = Done({{"exists", engine::PlayerPrefs::HasKey(*key)}});
    if (type == "int")
        answer["value"] = engine::PlayerPrefs::GetInt(*key);
    else if (type == "float")
        answer["value"] = engine::PlayerPrefs::GetFloat(*key);
    else if (type == "string")
        answer["value"] = engine::PlayerPrefs::GetString(*key);
    else
        return Refuse("\"type\" must be \"int\", \"float\" or \"string\"");
    return answer;
}

json AutomationDriver::Screenshot(const json& args)
{
    std::string error;
    auto file = StringField(args, "file", error);
    if (!file || file->empty()) return Refuse("\"file\" must name the PNG to write");
    // Each side has its own default, so giving only a width of 1080 renders 1080 by 960 and
    // changes the proportions.
    long long width = 540, height = 960;
    if (args.contains("width")) {
        auto w = WholeField(args, "width", 16, 4096, error);
        if (!w) return Refuse(error);
        width = *w;
    }
    if (args.contains("height")) {
        auto h = WholeField(args, "height", 16, 4096, error);
        if (!h) return Refuse(error);
        height = *h;
    }
    // Runs no frame, so the picture shows the world as the last command left it.
    if (!engine::Screenshot::SavePNG(session_.world(), *file, static_cast<int>(width),
                                     static_cast<int>(height)))
        return Refuse("could not write the screenshot (see the log)");
    return Done({{"file", *file}});
}

}  // namespace app
