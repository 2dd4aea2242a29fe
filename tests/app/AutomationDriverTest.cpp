/*
 * Checks the game's automation interface at three levels: the command parser on its own, the
 * driver inside a real session, and the built executable fed through a shell. The in-process tests
 * hand JSON lines to the driver, read its JSON answers and compare them with what the engine
 * itself reports, such as touches, keys and preferences. They send the step commands themselves,
 * so a result that needs a frame is read after one. Controls that a test adds sit on their own
 * canvases with high sorting orders, so that the game's screens do not cover them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "DrivenGame.h"
#include "app/AutomationCommand.h"
#include "app/AutomationDriver.h"
#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

using nlohmann::json;

// Each expected text is only a fragment of the message, so the wording around it may change. The
// correct line at the end shows that the parser does not refuse everything.
TEST(AutomationCommandTest, RefusesWhatIsNotACommand)
{
    struct Case {
        std::string line;
        const char* error;
    };
    // The last line holds as many spaces as the whole limit, plus its JSON. Its trailing comma
    // would make it invalid anyway, so expecting the length message shows that size is checked
    // before parsing.
    for (const Case& c : {Case{"", "not a JSON document"}, Case{"{\"cmd\":", "not a JSON document"},
                          Case{"[1,2]", "a JSON object"}, Case{"{}", "needs \"cmd\""},
                          Case{"{\"cmd\":3}", "needs \"cmd\""}, Case{"{\"cmd\":\"\"}", "needs \"cmd\""},
                          Case{"{\"cmd\":\"x\"," + std::string(app::kMaxAutomationLineBytes, ' ') + "}",
                               "longer than 1048576 bytes"}}) {
        std::string error;
        EXPECT_FALSE(app::ParseAutomationCommand(c.line, error)) << c.line.substr(0, 20);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A message must not quote a whole line back: the last one is over a megabyte.
        EXPECT_LT(error.size(), 100u);
    }
    std::string error;
    auto command = app::ParseAutomationCommand(R"({"cmd":"step","frames":3})", error);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->name, "step");
    EXPECT_EQ(command->args["frames"], 3);
}

// The real game session in a fresh data folder, with a control of the test's own on top.
class AutomationDriverTest : public ::testing::Test, protected tavrin::test::DrivenGame {
protected:
    AutomationDriverTest() : DrivenGame(7) {}

    // Calls the driver in-process, with no pipe. An answer that is not JSON makes parse throw,
    // which fails the test.
    json Send(const std::string& line) { return json::parse(driver->HandleLine(line)); }

    // A button on a canvas of its own above everything, centred, 200 x 100 pixels.
    engine::ui::Button& MakeButton(const std::string& canvasName, int sortingOrder)
    {
        // The text sits on a child object, so the tree is canvas, Button, Label; the tests below
        // rely on those paths.
        engine::World& world = session->world();
        auto& root = world.CreateGameObjectWith<engine::ui::RectTransform>(canvasName);
        root.AddComponent<engine::ui::Canvas>().SetSortingOrder(sortingOrder);
        auto& object = world.CreateGameObjectWith<engine::ui::RectTransform>("Button", &root.transform());
        auto& rect = static_cast<engine::ui::RectTransform&>(object.transform());
        rect.SetSizeDelta({200.f, 100.f});
        object.AddComponent<engine::ui::Image>();
        auto& label = world.CreateGameObjectWith<engine::ui::RectTransform>("Label", &object.transform());
        label.AddComponent<engine::ui::Text>().SetText("Play");
        return object.AddComponent<engine::ui::Button>();
    }
};

TEST_F(AutomationDriverTest, StepsReadsAndEchoesTheId)
{
    json stepped = Send(R"({"cmd":"step","frames":30,"id":"a1"})");
    EXPECT_TRUE(stepped["ok"]) << stepped;
    EXPECT_EQ(stepped["frames"], 30);
    EXPECT_EQ(stepped["id"], "a1");
    // Half a second is 30 frames, so a frame lasts 1/60 s. The two steps add up to 60 frames and
    // 1.0 s, as the next reads expect.
    EXPECT_EQ(Send(R"({"cmd":"step","seconds":0.5})")["frames"], 30);
    EXPECT_EQ(Send(R"({"cmd":"get","value":"frames"})")["value"], 60);
    EXPECT_NEAR(Send(R"({"cmd":"get","value":"time"})")["value"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(Send(R"({"cmd":"get","value":"level"})")["value"], 1);
    ASSERT_TRUE(DataManagerTavrin::Ins());
    DataManagerTavrin::Ins()->SetCoin(321);
    EXPECT_EQ(Send(R"({"cmd":"get","value":"coins"})")["value"], 321);
}

TEST_F(AutomationDriverTest, BadCommandsAnswerAnErrorAndChangeNothing)
{
    Send(R"({"cmd":"step","frames":2})");
    // The lines fail for different reasons: an unknown name, a negative or fractional count, a
    // missing argument, a wrong type, a point with one coordinate, 1e12 where a 32-bit int is too
    // small, and text that is not JSON.
    for (const char* line :
         {R"({"cmd":"fly"})", R"({"cmd":"step","frames":-1})", R"({"cmd":"step","frames":1.5})",
          R"({"cmd":"step"})", R"({"cmd":"step","seconds":"x"})", R"({"cmd":"key","key":"Q"})",
          R"({"cmd":"key","key":"Meta","action":"tap"})", R"({"cmd":"tap","path":"Nowhere/At/All"})",
          R"({"cmd":"drag","from":[0,0],"to":[1]})", R"({"cmd":"set_pref","key":"K","int":1e12})",
          R"({"cmd":"set_pref","key":"K"})", R"({"cmd":"get","value":"nonsense"})", "not json"}) {
        json answer = Send(line);
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    // Still 2: no refused step ran part of its frames, and neither refused set_pref stored its
    // key.
    EXPECT_EQ(Send(R"({"cmd":"get","value":"frames"})")["value"], 2);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("K"));
}

TEST_F(AutomationDriverTest, TapClicksTheElementThroughTheEventSystem)
{
    Send(R"({"cmd":"step","frames":5})");
    int clicks = 0;
    MakeButton("TestCanvas", 30000).onClick.Add([&] { ++clicks; });
    Send(R"({"cmd":"step","frames":1})");

    json listed = Send(R"({"cmd":"elements","under":"TestCanvas"})");
    ASSERT_TRUE(listed["ok"]) << listed;
    // Two entries: the button and its label. The button's Image gets no entry of its own.
    ASSERT_EQ(listed["elements"].size(), 2u) << listed;
    EXPECT_EQ(listed["elements"][0]["path"], "TestCanvas/Button");
    EXPECT_EQ(listed["elements"][0]["kind"], "button");
    EXPECT_EQ(listed["elements"][0]["interactable"], true);
    EXPECT_EQ(listed["elements"][1]["text"], "Play");
    // Asked of the button, the text comes from its Label child.
    EXPECT_EQ(Send(R"({"cmd":"get","value":"text","path":"TestCanvas/Button"})")["value"], "Play");

    json tapped = Send(R"({"cmd":"tap","path":"TestCanvas/Button"})");
    EXPECT_TRUE(tapped["ok"]) << tapped;
    // No step is sent after the tap, so the click must have been delivered before the answer
    // returned.
    EXPECT_EQ(clicks, 1);
}

TEST_F(AutomationDriverTest, ACoveredElementIsNotTapped)
{
    Send(R"({"cmd":"step","frames":5})");
    int clicks = 0;
    MakeButton("Below", 30000).onClick.Add([&] { ++clicks; });
    // Same size and centre with a higher sorting order, so it covers the whole of the other
    // button.
    MakeButton("Above", 30001);
    Send(R"({"cmd":"step","frames":1})");
    json answer = Send(R"({"cmd":"tap","path":"Below/Button"})");
    EXPECT_FALSE(answer["ok"]);
    // The quoted path is left open at its end, so a report naming the button or its Label matches.
    EXPECT_NE(answer["error"].get<std::string>().find("covered by \"Above/Button"), std::string::npos)
        << answer;
    EXPECT_EQ(clicks, 0);
    // A refused tap must not leave a finger down for later commands.
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(AutomationDriverTest, KeysAndPreferences)
{
    EXPECT_TRUE(Send(R"({"cmd":"key","key":"Q","action":"down"})")["ok"]);
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Q));
    Send(R"({"cmd":"key","key":"Q","action":"up"})");
    Send(R"({"cmd":"step","frames":1})");
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Q));

    EXPECT_TRUE(Send(R"({"cmd":"set_pref","key":"Answer","int":42})")["ok"]);
    json read = Send(R"({"cmd":"get_pref","key":"Answer","type":"int"})");
    EXPECT_EQ(read["value"], 42);
    EXPECT_EQ(read["exists"], true);
    EXPECT_TRUE(Send(R"({"cmd":"set_pref","key":"Name","string":"Ada"})")["ok"]);
    EXPECT_EQ(Send(R"({"cmd":"get_pref","key":"Name","type":"string"})")["value"], "Ada");
}

// The executable: one answer line per command line, a broken line refused, quit ends with status 0.
TEST(AutomationProcessTest, AnswersEveryLineAndQuits)
{
    tavrin::test::TempDir dir;
    const auto commands = dir.path() / "commands.txt";
    {
        // Seven lines go in and five answers come out: the blank line after "garbage" and the step
        // after quit get none. The oversized line must be dropped whole, since a leftover piece
        // read as a command would add an answer.
        std::ofstream out(commands);
        out << R"({"cmd":"step","frames":10,"id":1})"
            << "\n"
            << "garbage\n"
            << "\n"
            << R"({"cmd":"x",")" << std::string(app::kMaxAutomationLineBytes + 10, 'y') << "\"}\n"
            << R"({"cmd":"get","value":"frames"})"
            << "\n"
            << R"({"cmd":"quit"})"
            << "\n"
            << R"({"cmd":"step","frames":1})"
            << "\n";
    }
    const std::string command = std::string(TAVRIN_BINARY) + " --automation --seed 3 --data-dir " +
                                dir.path().string() + " < " + commands.string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::vector<json> answers;
    // fgets returns at most 4095 characters here, so an answer longer than that would arrive in
    // pieces and fail to parse.
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) answers.push_back(json::parse(buffer));
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["id"], 1);
    EXPECT_EQ(answers[0]["frames"], 10);
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_NE(answers[2]["error"].get<std::string>().find("longer than"), std::string::npos);
    EXPECT_EQ(answers[3]["value"], 10);
    EXPECT_TRUE(answers[4]["ok"]);
}

}  // namespace

namespace {

// The first level's match through the driver: the stick floats (hidden until a finger lands on its
// area), so a push presses the area first; a push while another screen still covers it is refused.
TEST_F(AutomationDriverTest, TheJoystickWalksThePlayerOnlyWhenItCanBeTouched)
{
    // Asks the driver anew on each call, so the loops below can use it as their end condition.
    auto open = [&](const std::string& screen) {
        const json screens = Send(R"({"cmd":"get","value":"screens"})");
        for (const json& name : screens["value"])
            if (name == screen) return true;
        return false;
    };
    auto player = [&] { return Send(R"({"cmd":"get","value":"player"})")["value"]; };
    // At most 40 half-second steps, 20 s of game time, so a screen that never opens fails the
    // assertion instead of hanging the test.
    for (int i = 0; i < 40 && !open("HomeGUI"); ++i) Send(R"({"cmd":"step","seconds":0.5})");
    ASSERT_TRUE(open("HomeGUI")) << Send(R"({"cmd":"screens"})");
    // The opening advertisement covers the button until it has run its few seconds, and the button
    // does nothing until the level behind it is built: tapped again, as a person would.
    for (int i = 0; i < 40 && open("HomeGUI"); ++i) {
        Send(R"({"cmd":"tap","path":"GUIController/HomeGUI/PlayButton"})");
        Send(R"({"cmd":"step","seconds":0.5})");
    }
    bool refusedWhileCovered = false;
    // Up to 120 rounds of 5 frames: 600 frames, or 10 s at 60 frames a second.
    for (int i = 0; i < 120 && !open("GamePlayGUI"); ++i) {
        json answer = Send(R"({"cmd":"joystick","x":0,"y":1})");
        if (!answer["ok"]) refusedWhileCovered = true;
        // Lifts the finger of a push that was accepted, so the next round tries a fresh press.
        Send(R"({"cmd":"joystick","x":0,"y":0})");
        Send(R"({"cmd":"step","frames":5})");
    }
    ASSERT_TRUE(open("GamePlayGUI")) << Send(R"({"cmd":"screens"})");
    EXPECT_TRUE(refusedWhileCovered);
    for (int i = 0; i < 60 && !player()["playing"].get<bool>(); ++i) Send(R"({"cmd":"step","seconds":0.25})");
    Send(R"({"cmd":"step","seconds":6})");  // the opening view and the seeker's wait
    // Index 2 is z: pushing the stick to y = 1 should raise the player's z by more than 1 within
    // half a second.
    const double before = player()["position"][2].get<double>();
    ASSERT_TRUE(Send(R"({"cmd":"joystick","x":0,"y":1})")["ok"]);
    Send(R"({"cmd":"step","seconds":0.5})");
    EXPECT_GT(player()["position"][2].get<double>(), before + 1.0) << player();
    EXPECT_TRUE(Send(R"({"cmd":"joystick","x":0,"y":0})")["ok"]);
    Send(R"({"cmd":"step","frames":3})");
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace

namespace {

// A stick of the test's own, centred on a canvas above everything, whose group can refuse touches
// as a screen that is still opening does.
struct TestStick {
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::Joystick* stick = nullptr;
};

// The group sits on the parent area, so switching it off also blocks the stick below it. The stick
// is 300 wide inside a 400 area and does not float, so a press has to land on it where it stands.
TestStick MakeStick(engine::World& world)
{
    auto& root = world.CreateGameObjectWith<engine::ui::RectTransform>("StickCanvas");
    root.AddComponent<engine::ui::Canvas>().SetSortingOrder(1000);
    auto& area = world.CreateGameObjectWith<engine::ui::RectTransform>("Area", &root.transform());
    static_cast<engine::ui::RectTransform&>(area.transform()).SetSizeDelta({400.f, 400.f});
    TestStick made;
    made.group = &area.AddComponent<engine::ui::CanvasGroup>();
    auto& stick = world.CreateGameObjectWith<engine::ui::RectTransform>("Stick", &area.transform());
    static_cast<engine::ui::RectTransform&>(stick.transform()).SetSizeDelta({300.f, 300.f});
    stick.AddComponent<engine::ui::Image>();
    made.stick = &stick.AddComponent<engine::ui::Joystick>();
    made.stick->SetFloating(false);
    return made;
}

// A stick that takes no press (its screen still opening), or one the game let go of, must not leave
// the driver holding a dead finger: the first push is refused with the finger lifted, the next one
// after the game let go presses afresh.
TEST_F(AutomationDriverTest, AJoystickPushNeverHoldsAStickThatTookNoPress)
{
    Send(R"({"cmd":"step","frames":2})");
    TestStick test = MakeStick(session->world());
    test.group->SetInteractable(false);
    Send(R"({"cmd":"step","frames":1})");
    const json refused = Send(R"({"cmd":"joystick","x":0,"y":1})");
    EXPECT_FALSE(refused["ok"]) << refused;
    EXPECT_NE(refused["error"].get<std::string>().find("took no press"), std::string::npos) << refused;
    Send(R"({"cmd":"step","frames":2})");
    // The refused push must have lifted its own finger, as no release command is sent here.
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(test.stick->isPressed());

    test.group->SetInteractable(true);
    ASSERT_TRUE(Send(R"({"cmd":"joystick","x":0,"y":1})")["ok"]);
    Send(R"({"cmd":"step","frames":2})");
    EXPECT_TRUE(test.stick->isPressed());
    EXPECT_GT(test.stick->Vertical(), 0.5f);

    // The game lets go (the stick's object goes away for a moment): the same push presses again.
    test.stick->gameObject().SetActive(false);
    // No frame runs between the two calls, so the check after them shows that deactivating drops
    // the press at once.
    test.stick->gameObject().SetActive(true);
    EXPECT_FALSE(test.stick->isPressed());
    // No release was sent for the earlier push; the driver has to find out by itself that the
    // stick is no longer held.
    ASSERT_TRUE(Send(R"({"cmd":"joystick","x":0,"y":1})")["ok"]);
    Send(R"({"cmd":"step","frames":2})");
    EXPECT_TRUE(test.stick->isPressed());
    EXPECT_GT(test.stick->Vertical(), 0.5f);
    EXPECT_TRUE(Send(R"({"cmd":"joystick","x":0,"y":0})")["ok"]);
    Send(R"({"cmd":"step","frames":2})");
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
