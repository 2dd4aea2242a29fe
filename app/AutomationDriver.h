#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/AutomationCommand.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Joystick;
}

namespace app {

class GameSession;

// Plays the game the way a person does, one command at a time: it reads the screens, taps
// elements, presses keys, pushes the on-screen joystick, drags fingers and steps frames on the
// session's stepped clock. Every answer is one JSON object with "ok"; a refused command changes
// nothing. The commands (fields in brackets are optional):
//
//   screens                              the cached screens: name, layer, open
//   elements [under] [all]               interface elements under the active canvases: path, kind,
//                                        text, interactable, rect [x, y, w, h] in screen pixels;
//                                        only controls and texts unless "all"
//   tap path [frames]                    press and release a finger on the element's centre; refused
//                                        when the element is hidden or covered by another
//   key key action                       action "down", "up" or "tap" ("tap" holds one frame)
//   joystick x y                         pushes the on-screen joystick to (x, y) in [-1, 1] and holds
//                                        it there; (0, 0) lets go. A stick hidden until touched is
//                                        pressed in the middle of its touch area
//   drag from to [frames] [finger]       a finger from one screen point to another over frames
//   touch action finger x y              "down", "move" or "up" of one finger
//   step frames | seconds                runs frames at 60 per second
//   get value [path]                     coins, keys, level, time, frames, screen, screens, text,
//                                        active, player ({team, playing, alive, position} or null),
//                                        or a value a game system registered
//   set_pref key int|float|string        writes one preference
//   get_pref key type                    reads one ("int", "float" or "string")
//   screenshot file [width] [height]     renders offscreen to a PNG
//   quit                                 ends the session after answering
class AutomationDriver {
public:
    using ValueReader = std::function<nlohmann::json()>;
    // Runs one frame of the game; false when the game can run no more (its window was closed).
    using FrameRunner = std::function<bool()>;

    // Frames run through runFrame: a stepped clock headless, the window's own loop in a window.
    AutomationDriver(GameSession& session, FrameRunner runFrame);

    // One line in, one JSON line out (no newline).
    std::string HandleLine(std::string_view line);
    // The answer line refusing a command for the given reason.
    static std::string RefusalLine(const std::string& error);
    nlohmann::json Execute(const AutomationCommand& command);

    bool quitRequested() const { return quit_; }
    long long frames() const { return frames_; }
    // More readable values for "get", by name.
    void AddValue(std::string name, ValueReader reader) { values_[std::move(name)] = std::move(reader); }

private:
    nlohmann::json Screens() const;
    nlohmann::json Elements(const nlohmann::json& args) const;
    nlohmann::json Tap(const nlohmann::json& args);
    nlohmann::json Key(const nlohmann::json& args);
    nlohmann::json Joystick(const nlohmann::json& args);
    engine::ui::Joystick* FindJoystick();
    nlohmann::json Drag(const nlohmann::json& args);
    nlohmann::json Touch(const nlohmann::json& args);
    nlohmann::json Step(const nlohmann::json& args);
    nlohmann::json Get(const nlohmann::json& args) const;
    nlohmann::json SetPref(const nlohmann::json& args);
    nlohmann::json GetPref(const nlohmann::json& args) const;
    nlohmann::json Screenshot(const nlohmann::json& args);

    // Runs frames; stops early (and says so) when the game data fails to load.
    nlohmann::json RunFrames(long long count);

    GameSession& session_;
    FrameRunner runFrame_;
    std::map<std::string, ValueReader, std::less<>> values_;
    long long frames_ = 0;
    bool joystickHeld_ = false;
    engine::Vector2 joystickCentre_{0.f};  // where the held stick was pressed
    bool quit_ = false;
};

}  // namespace app
