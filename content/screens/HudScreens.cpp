/*
 * Builds six screens of the game in code and registers each as a prefab under "GUI/" plus its
 * name. A build function receives the prefab's root object, gets the screen's script through Root,
 * hangs the elements below the root and stores pointers to them in the script's fields, so the
 * script works on exactly what was wired here. Elements are created from back to front, since a
 * later sibling lies over an earlier one. Small helpers make the recurring pieces: picture,
 * captioned button, advertisement tag, role card and skill button. Registration stores just the
 * functions; the trees come into being when a prefab's function runs.
 */
#include "content/screens/HudScreens.h"

#include <memory>
#include <string>

#include "content/art/Palette.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/HWJoyStickControllerTavrin.h"
#include "game/Scripts/Characters/RotationInputTavrin.h"
#include "game/Scripts/Combat/SkillCallerTavrin.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/GameStatusBarTavrin.h"
#include "game/Scripts/GUI/LoseGUITavrin.h"
#include "game/Scripts/GUI/MultipleCoinAnimationTavrin.h"
#include "game/Scripts/GUI/RewardGUITavrin.h"
#include "game/Scripts/GUI/SelectTeamGUITavrin.h"
#include "game/Scripts/GUI/ShowRoleGUITavrin.h"
#include "game/Scripts/GUI/StartGameCountDownTavrin.h"
#include "game/Scripts/GUI/WinGUITavrin.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using namespace screens;

// Dark lettering for the yellow tag. Being declared in this namespace, it is found before a kInk
// that the using directive for screens would bring in, because such names count as members of
// content.
const Color kInk{0.06f, 0.08f, 0.18f, 1.f};

// Element and image in one step. It returns the rectangle, so a caller that has to change the
// image later fetches it from the object with GetComponent. A null sprite leaves just the colour,
// as the head count's bar uses it.
RectTransform& Picture(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, const char* sprite, Color colour = Palette::White)
{
    // Position and size are in canvas units, the position counted from the anchor, which is a
    // fraction of the parent: {0, 1} is its upper left corner.
    RectTransform& rect = Element(name, parent, anchor, position, size);
    AddImage(rect, sprite, colour, false);
    return rect;
}

// A button with a caption in the game's bold white; the caption is the child "Text".
engine::ui::Button& Action(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position,
                           Vector2 size, const std::string& text, const char* sprite, int fontSize = 64)
{
    // The button gets an empty text of its own so that the caption can be added with its own font
    // size and place. The caption is 40 narrower and 20 lower than the button, so a 620 x 170
    // button has 580 x 150 for its text, and it sits 8 units above the middle.
    engine::ui::Button& button = MakeButton(name, parent, anchor, position, size, "", sprite);
    auto& rect = Rect(button.gameObject());
    Caption(rect, text, fontSize, {0.5f, 0.5f}, {0.f, 8.f}, size - Vector2(40.f, 20.f));
    return button;
}

// The small "AD" tag of a choice paid with an advertisement, by default on the button's upper right
// corner.
void AdTag(RectTransform& button, Vector2 anchor = {1.f, 1.f}, Vector2 position = {-20.f, -20.f})
{
    // With the default place the tag overhangs the corner: its centre is 20 units inside both
    // edges, so at 110 x 70 it reaches 35 past the right edge and 15 above the top.
    RectTransform& tag =
        Picture("AdTag", button, anchor, position, {110.f, 70.f}, "UI/RoundedRect", Palette::Yellow);
    engine::ui::Text& label = Label(tag, "AD", 40, {0.5f, 0.5f}, {0.f, 0.f}, {110.f, 70.f});
    label.SetColor(kInk);
    label.SetFontStyle(engine::ui::Text::FontStyle::Bold);
}

// --- role choice ---

RectTransform& RoleCard(const std::string& name, RectTransform& parent, float x, const char* sprite,
                        const char* icon, const std::string& title, const std::string& hint)
{
    // Two cards at x = -240 and 240, each 440 wide, leave 40 units between them and end at -460
    // and 460, inside the 1000 of their parent. Another width needs other x values in
    // BuildSelectTeam.
    engine::ui::Button& button =
        MakeButton(name, parent, {0.5f, 0.5f}, {x, 40.f}, {440.f, 640.f}, "", sprite);
    RectTransform& card = Rect(button.gameObject());
    // The icon is centred on the card, but title and hint hang from its lower edge, so a change of
    // the card's height moves the picture and the texts apart or together.
    Picture("Icon", card, {0.5f, 0.5f}, {0.f, 90.f}, {300.f, 300.f}, icon);
    Caption(card, title, 84, {0.5f, 0.f}, {0.f, 190.f}, {400.f, 110.f});
    Caption(card, hint, 44, {0.5f, 0.f}, {0.f, 100.f}, {400.f, 70.f}, Color(1.f, 1.f, 1.f, 0.9f));
    AdTag(card);
    return card;
}

// The two role cards carry an advertisement tag; the random choice has the word "free" instead.
void BuildSelectTeam(GameObject& object)
{
    auto& screen = Root<SelectTeamGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.7f);
    Caption(root, "Choose your role", 96, {0.5f, 1.f}, {0.f, -330.f}, {1000.f, 140.f});
    RectTransform& roles = Element("Roles", root, {0.5f, 0.5f}, {0.f, 60.f}, {1000.f, 760.f});
    RectTransform& ghost =
        RoleCard("GhostButton", roles, -240.f, "UI/ButtonPurple", "UI/Ghost", "Ghost", "Seek them all");
    RectTransform& human =
        RoleCard("HumanButton", roles, 240.f, "UI/ButtonGreen", "UI/Human", "Human", "Stay hidden");
    // RoleCard hands back the rectangle, which scaleUpTrans needs as well, so the buttons are
    // looked up on the cards' objects.
    screen.ghostRoleButton = ghost.gameObject().GetComponent<engine::ui::Button>();
    screen.humanRoleButton = human.gameObject().GetComponent<engine::ui::Button>();
    screen.scaleUpTrans = {&ghost, &human};
    // The wrapper has the button's size and is handed to the script beside the button, so whatever
    // is done to the wrapper takes the button and the "free" caption along. That caption hangs
    // below the lower edge, its 60 units running from 10 to 70 beneath it.
    RectTransform& random = Element("RandomParent", root, {0.5f, 0.f}, {0.f, 420.f}, {620.f, 170.f});
    screen.randomRoleParent = &random;
    screen.randomRoleButton = &Action("RandomButton", random, {0.5f, 0.5f}, {0.f, 0.f}, {620.f, 170.f},
                                      "Random role", "UI/ButtonBlue");
    Caption(random, "free", 44, {0.5f, 0.f}, {0.f, -40.f}, {400.f, 60.f}, Color(1.f, 1.f, 1.f, 0.85f));
}

// --- role reveal ---

void BuildShowRole(GameObject& object)
{
    // Backdrop, band and avatar are created in this order, so the avatar stands in front of the
    // band. The role's name begins as an empty text.
    auto& screen = Root<ShowRoleGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.55f);
    Caption(root, "Your role", 80, {0.5f, 0.5f}, {0.f, 480.f}, {900.f, 120.f});
    RectTransform& band = Element("Band", root, {0.5f, 0.5f}, {0.f, 40.f}, {1400.f, 620.f});
    // The band starts with the hider's picture, which is entry 1 of bgSprites below; the seeker's
    // is entry 0.
    screen.effectImage = &AddImage(band, "UI/BandHider", Palette::White, false);
    screen.effectImage->SetType(engine::ui::Image::Type::Simple);
    RectTransform& avatar = Picture("Avatar", root, {0.5f, 0.5f}, {0.f, 60.f}, {460.f, 460.f}, "UI/Human");
    screen.roleAvatarImage = avatar.gameObject().GetComponent<engine::ui::Image>();
    // A sprite of another shape keeps its proportions inside the 460 x 460 square instead of being
    // stretched to it.
    screen.roleAvatarImage->SetPreserveAspect(true);
    screen.roleNameText =
        &Caption(root, "", 110, {0.5f, 0.5f}, {0.f, -380.f}, {1000.f, 150.f}, Palette::Yellow);
    screen.packSprite = engine::ui::Sprite{"UI/Human", {460.f, 460.f}};
    screen.bgSprites = {engine::ui::Sprite{"UI/BandSeeker", {1400.f, 620.f}},
                        engine::ui::Sprite{"UI/BandHider", {1400.f, 620.f}}};
}

// --- match screen ---

// The stick on the lower left and aiming by a drag anywhere else, under everything else of the screen.
void AddControls(RectTransform& root)
{
    // The order of the siblings decides what covers what: the layer with the crosshair, then the
    // aiming area, then the stick's area, then the upper layer. The stick's area has to come after
    // the aiming area, which spans the whole screen and would otherwise lie over it.
    RectTransform& below = Area("Below", root, {0.f, 0.f}, {1.f, 1.f});
    RectTransform& aim = Area("AimArea", root, {0.f, 0.f}, {1.f, 1.f});
    // Alpha 0 makes the area invisible, yet it still has an image, added with AddImage's default
    // last argument, unlike the decorative pictures here, which pass false.
    AddImage(aim, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    auto& rotation = aim.gameObject().AddComponent<RotationInputTavrin>();
    RectTransform& crosshair = Element("Crosshair", below, {0.5f, 0.5f}, {0.f, 0.f}, {36.f, 36.f});
    AddImage(crosshair, "UI/Circle", Color(1.f, 1.f, 1.f, 0.8f), false);

    // The left half of the screen and 45 percent of its height: 540 x 864 units on the 1080 x 1920
    // reference. As it is given in fractions, it grows with the window, while the stick in its
    // middle keeps its 300 units.
    RectTransform& area = Area("JoystickArea", root, {0.f, 0.f}, {0.5f, 0.45f});
    AddImage(area, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    RectTransform& stick = Element("JoyStickMain", area, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
    AddImage(stick, "UI/JoystickRing", Color(1.f), false);
    RectTransform& knob = Element("Handle", stick, {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    AddImage(knob, "UI/JoystickKnob", Color(1.f), false);
    // The work is split between two objects: the joystick sits on the ring and moves the knob, the
    // controller sits on the surrounding area and holds the ring's object. Floating is switched
    // off on the joystick itself.
    auto& joystick = stick.gameObject().AddComponent<engine::ui::Joystick>();
    joystick.SetHandle(&knob);
    joystick.SetFloating(false);
    joystick.SetDeadZone(0.05f);
    auto& controller = area.gameObject().AddComponent<HWJoyStickControllerTavrin>();
    controller.JoyStickMain = &stick.gameObject();
    // The arrows stand 190 units from the ring's centre. At 70 units wide they begin at 155, just
    // outside the ring's radius of 150, and so do not cover it.
    const std::pair<const char*, Vector2> arrows[] = {
        {"Top", {0.f, 190.f}}, {"Right", {190.f, 0.f}}, {"Left", {-190.f, 0.f}}, {"Bot", {0.f, -190.f}}};
    GameObject* indicators[4] = {};
    for (int i = 0; i < 4; ++i) {
        RectTransform& arrow = Element(arrows[i].first, stick, {0.5f, 0.5f}, arrows[i].second, {70.f, 70.f});
        arrow.SetLocalEulerAngles({0.f, 0.f, -90.f * static_cast<float>(i)});
        AddImage(arrow, "UI/Arrow", Color(1.f, 1.f, 1.f, 0.9f), false);
        indicators[i] = &arrow.gameObject();
    }
    // The indices follow the order of the table above: Top, Right, Left, Bot. Reordering the table
    // means changing these four lines too.
    controller.Top = indicators[0];
    controller.Right = indicators[1];
    controller.Left = indicators[2];
    controller.Bot = indicators[3];

    RectTransform& upper = Area("Upper", root, {0.f, 0.f}, {1.f, 1.f});
    // The aiming script gets its three references last because the upper layer has just been
    // created. The crosshair lies inside the layer given as belowTrans.
    rotation.target = &crosshair;
    rotation.belowTrans = &below;
    rotation.upperTrans = &upper;
}

// The top row: the play timer on the left, the head count in the middle, the pause button on the right.
void BuildTopRow(GamePlayGUITavrin& screen, RectTransform& root)
{
    // On the 1080 wide reference the row runs from 20 to 240 for the timer, 270 to 890 for the
    // status bar and 925 to 1045 for the pause button. The first two hang from the left edge and
    // the last from the right, so a wider window adds its room between the bar and the button.
    RectTransform& timerBox = Element("Timer", root, {0.f, 1.f}, {130.f, -95.f}, {220.f, 110.f});
    AddImage(timerBox, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.45f), false);
    engine::ui::Text& time = Caption(timerBox, "00:00", 60, {0.5f, 0.5f}, {0.f, 0.f}, {220.f, 110.f});
    // The timer component lives on the text's own object and writes to that text. It is set to
    // minutes here, whereas the skill buttons use seconds.
    screen.playTimer = &time.gameObject().AddComponent<Timer>();
    screen.playTimer->SetType(TimerType::minute);
    screen.playTimer->countDownText = &time;

    screen.pauseButton =
        &MakeButton("PauseButton", root, {1.f, 1.f}, {-95.f, -95.f}, {120.f, 120.f}, "", "UI/Pause");

    RectTransform& panel = Element("StatusBar", root, {0.f, 1.f}, {580.f, -95.f}, {620.f, 120.f});
    AddImage(panel, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.45f), false);
    // Both sides mirror each other: icon at 55 and number at 135 units from their edge, seekers on
    // the left and hiders on the right.
    auto& bar = panel.gameObject().AddComponent<GameStatusBarTavrin>();
    Picture("SeekerIcon", panel, {0.f, 0.5f}, {55.f, 0.f}, {84.f, 84.f}, "UI/Ghost");
    bar.numOfSeekerText = &Caption(panel, "0", 60, {0.f, 0.5f}, {135.f, 0.f}, {70.f, 90.f});
    Picture("HiderIcon", panel, {1.f, 0.5f}, {-55.f, 0.f}, {84.f, 84.f}, "UI/Human");
    bar.numOfHiderText = &Caption(panel, "0", 60, {1.f, 0.5f}, {-135.f, 0.f}, {70.f, 90.f});
    // The seekers' colour underneath, the hiders' share filled over it from the right.
    RectTransform& track =
        Picture("Track", panel, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 50.f}, nullptr, Palette::Purple);
    RectTransform& fill =
        Picture("Fill", track, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 50.f}, nullptr, Palette::Green);
    // Fill origin 1 is the right end. At a fill of 0.75 the right 225 of the 300 units are green
    // and the left 75 show the purple track.
    bar.progressBar = fill.gameObject().GetComponent<engine::ui::Image>();
    bar.progressBar->SetType(engine::ui::Image::Type::Filled);
    bar.progressBar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    bar.progressBar->SetFillOrigin(1);
    // One face per seeker, in a row under the bar.
    RectTransform& avatars = Element("SeekerAvatars", root, {0.f, 1.f}, {580.f, -210.f}, {620.f, 90.f});
    // The offset of 2.5 centres six slots: they stand at -240, -144, -48, 48, 144 and 240, with 12
    // units between faces of 84. Another number of slots needs half of (count - 1) here. Slots are
    // pushed in order, so index 0 is the leftmost face.
    for (int i = 0; i < 6; ++i) {
        RectTransform& slot = Element("Slot" + std::to_string(i), avatars, {0.5f, 0.5f},
                                      {(static_cast<float>(i) - 2.5f) * 96.f, 0.f}, {84.f, 84.f});
        bar.seekerAvatarImages.push_back(&AddImage(slot, "UI/Ghost", Palette::White, false));
    }
    screen.statusBar = &bar;
}

// Builds one skill button and returns its script. The last three parameters are places to store
// the background, icon and caption outline for the screen's script; each may be null when the
// caller has no use for it, as with the weapon button.
SkillCallerTavrin& SkillButton(const std::string& name, RectTransform& parent, Vector2 position,
                               const char* icon, const std::string& caption, engine::ui::Image** background,
                               engine::ui::Image** iconImage, engine::ui::Outline** outline)
{
    engine::ui::Button& button =
        MakeButton(name, parent, {1.f, 0.5f}, position, {176.f, 176.f}, "", "UI/Button");
    RectTransform& rect = Rect(button.gameObject());
    rect.gameObject().SetActive(false);  // the template's values go in before the skill takes its button
    RectTransform& picture = Picture("Icon", rect, {0.5f, 0.5f}, {0.f, 8.f}, {112.f, 112.f}, icon);
    engine::ui::Text& label = Caption(rect, caption, 40, {0.5f, 0.f}, {0.f, -34.f}, {240.f, 56.f});
    // The reload group covers the whole button and comes after the icon, so its shade darkens the
    // icon. The skill's caption hangs from 6 to 62 units below the button and stays outside the
    // shade.
    RectTransform& reload = Area("Reload", rect, {0.f, 0.f}, {1.f, 1.f});
    auto& shade = AddImage(reload, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.6f), false);
    shade.SetType(engine::ui::Image::Type::Filled);
    engine::ui::Text& seconds = Caption(reload, "10", 72, {0.5f, 0.5f}, {0.f, 0.f}, {170.f, 120.f});
    // The seconds are a child of the reload group, so switching the group off hides the shade and
    // the number together.
    auto& timer = seconds.gameObject().AddComponent<Timer>();
    timer.SetType(TimerType::second);
    timer.countDownText = &seconds;
    auto& skill = rect.gameObject().AddComponent<SkillCallerTavrin>();
    skill.reloadGroup = &reload.gameObject();
    skill.reloadProgress = &shade;
    skill.timer = &timer;
    // Activation comes after reloadGroup, reloadProgress and timer are set. A field that the skill
    // needs when it wakes has to be filled above this line.
    rect.gameObject().SetActive(true);
    if (background) *background = rect.gameObject().GetComponent<engine::ui::Image>();
    if (iconImage) *iconImage = picture.gameObject().GetComponent<engine::ui::Image>();
    // The outline is looked up on the caption's object, so this depends on Caption putting one
    // there.
    if (outline) *outline = label.gameObject().GetComponent<engine::ui::Outline>();
    return skill;
}

// The controls go in first and everything else over them, so the buttons and panels are not
// covered by the full-screen aiming area.
void BuildGamePlay(GameObject& object)
{
    auto& screen = Root<GamePlayGUITavrin>(object);
    RectTransform& root = Rect(object);
    AddControls(root);

    // The hand takes 35 to 185 units from the panel's left edge. The text is shifted 80 to the
    // right for that reason and starts at 190.
    RectTransform& tutorial = Element("TutorialGroup", root, {0.5f, 0.5f}, {0.f, -120.f}, {900.f, 300.f});
    AddImage(tutorial, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.5f), false);
    Picture("Hand", tutorial, {0.f, 0.5f}, {110.f, 0.f}, {150.f, 150.f}, "UI/Hand");
    Caption(tutorial, "Drag on the left to walk,\nswipe on the right to look", 50, {0.5f, 0.5f}, {80.f, 0.f},
            {680.f, 260.f});
    screen.tutorialGroup = &tutorial.gameObject();

    BuildTopRow(screen, root);

    // The packs of a hider, low on the right where the thumb rests, left of the skills so that a
    // landscape window keeps them apart too.
    RectTransform& packs = Area("PackGroup", root, {0.5f, 0.f}, {1.f, 0.45f});
    // The group spans the right half at the same height as the stick's area on the left. The
    // buttons hang from its lower right corner: the right one ends 195 units from the screen's
    // edge and the skill column begins at 188, which keeps them 7 apart at any height of the
    // window.
    screen.packGroup = &packs.gameObject();
    screen.packLeftButton =
        &Action("PackLeftButton", packs, {1.f, 0.f}, {-450.f, 190.f}, {190.f, 190.f}, "Q", "UI/Circle", 72);
    screen.packRightButton =
        &Action("PackRightButton", packs, {1.f, 0.f}, {-290.f, 320.f}, {190.f, 190.f}, "E", "UI/Circle", 72);
    // Action takes a sprite but no colour, so the two circles are tinted afterwards through their
    // images.
    for (engine::ui::Button* pack : {screen.packLeftButton, screen.packRightButton})
        pack->gameObject().GetComponent<engine::ui::Image>()->SetColor(Palette::Orange);

    // The skills, a column on the right edge around the middle.
    RectTransform& items = Area("ItemGroup", root, {0.f, 0.f}, {1.f, 1.f});
    // The buttons are 240 units apart and 176 high, which leaves 64 between them. A caption
    // reaches 62 below its button, so closer buttons or a larger caption would make it touch the
    // next one.
    screen.itemGroup = &items.gameObject();
    screen.scanSkillCaller =
        &SkillButton("ScanButton", items, {-100.f, 240.f}, "UI/Eye", "Scan", &screen.scanButtonImage,
                     &screen.scanIconImage, &screen.scanTextOutline);
    screen.invisibleSkillCaller =
        &SkillButton("InvisibleButton", items, {-100.f, 0.f}, "UI/Invisible", "Vanish",
                     &screen.invisibleButtonImage, &screen.invisibleIconImage, &screen.invisibleTextOutline);
    screen.getWeaponCaller = &SkillButton("WeaponButton", items, {-100.f, -240.f}, "Weapons/Sword", "Weapon",
                                          nullptr, nullptr, nullptr);
    // The pairs keep one order: entry 0 goes with the purple button, entry 1 with the sprite that
    // SkillButton starts with. Both icons of a skill are the same picture, so a change of entry
    // shows in the background and the outline colour alone.
    screen.skillButtonSprites = {engine::ui::Sprite{"UI/ButtonPurple", {176.f, 176.f}},
                                 engine::ui::Sprite{"UI/Button", {176.f, 176.f}}};
    screen.scanIconSprites = {engine::ui::Sprite{"UI/Eye", {112.f, 112.f}},
                              engine::ui::Sprite{"UI/Eye", {112.f, 112.f}}};
    screen.invisibleIconSprites = {engine::ui::Sprite{"UI/Invisible", {112.f, 112.f}},
                                   engine::ui::Sprite{"UI/Invisible", {112.f, 112.f}}};
    screen.textOutlineColor = {Color(0.25f, 0.1f, 0.4f, 1.f), Color(0.05f, 0.3f, 0.12f, 1.f)};

    // Created last, the countdown lies over the other groups. Its script sits on the circle, so
    // the circle, the number and the script are switched as one object.
    RectTransform& countBox = Element("StartCountDown", root, {0.5f, 0.5f}, {0.f, 200.f}, {360.f, 360.f});
    AddImage(countBox, "UI/Circle", Color(0.f, 0.f, 0.f, 0.45f), false);
    auto& count = countBox.gameObject().AddComponent<StartGameCountDownTavrin>();
    count.countDownText =
        &Caption(countBox, "5", 240, {0.5f, 0.5f}, {0.f, 0.f}, {360.f, 360.f}, Palette::Yellow);
    screen.startGameCountDown = &count;
}

// --- win ---

void BuildWin(GameObject& object)
{
    // From top to bottom the screen has the title, the skin reward, the multiplier bar, the button
    // for the multiplied coins and the plain collect button. All hang from the centre, so they
    // keep their distances in a window of any shape.
    auto& screen = Root<WinGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.7f);
    Picture("Star", root, {0.5f, 0.5f}, {0.f, 700.f}, {200.f, 200.f}, "UI/Star");
    Caption(root, "You win!", 140, {0.5f, 0.5f}, {0.f, 520.f}, {1000.f, 180.f}, Palette::Yellow);

    // The skin-reward panel slides in from the left to its place.
    RectTransform& start = Element("SkinRewardStart", root, {0.5f, 0.5f}, {-1200.f, 250.f}, {10.f, 10.f});
    // The start and end elements have no image; they mark positions for the script. The panel is
    // built at the start mark, and both must keep the same x or it would jump when the slide
    // begins. There its right edge is at -790, while the reference screen ends at -540.
    RectTransform& end = Element("SkinRewardEnd", root, {0.5f, 0.5f}, {0.f, 250.f}, {10.f, 10.f});
    RectTransform& panel = Element("SkinReward", root, {0.5f, 0.5f}, {-1200.f, 250.f}, {820.f, 280.f});
    AddImage(panel, "UI/Panel", Palette::White, false);
    RectTransform& iconBack =
        Picture("IconBack", panel, {0.f, 0.5f}, {150.f, 0.f}, {210.f, 210.f}, "UI/Lock");
    screen.bgSkinRewardImage = iconBack.gameObject().GetComponent<engine::ui::Image>();
    screen.bgSkinRewardImage->SetColor(Color(1.f, 1.f, 1.f, 0.3f));
    // The same picture twice in the same place: a faint one at 30 percent alpha behind and a
    // vertically filled one in front, so the part not yet filled still shows faintly. Both must
    // keep equal position and size.
    RectTransform& iconFill =
        Picture("IconFill", panel, {0.f, 0.5f}, {150.f, 0.f}, {210.f, 210.f}, "UI/Lock");
    screen.skinRewardImage = iconFill.gameObject().GetComponent<engine::ui::Image>();
    screen.skinRewardImage->SetType(engine::ui::Image::Type::Filled);
    screen.skinRewardImage->SetFillMethod(engine::ui::Image::FillMethod::Vertical);
    Caption(panel, "New skin", 60, {0.f, 0.5f}, {520.f, 50.f}, {480.f, 90.f});
    screen.rewardPercent =
        &Caption(panel, "0%", 84, {0.f, 0.5f}, {520.f, -50.f}, {480.f, 110.f}, Palette::Yellow);
    screen.skinRewardGroup = &panel;
    screen.skinRewardStart = &start;
    screen.skinRewardEnd = &end;

    // The multiplier bar: zones by x in the bar, the arrow sweeping over them.
    RectTransform& bar = Element("Multiplier", root, {0.5f, 0.5f}, {0.f, -80.f}, {780.f, 120.f});
    AddImage(bar, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.5f), false);
    // Each zone ends where the next begins, from -380 to 380, which leaves 10 units at either end
    // of the bar. The table is not handed to the sweep script, which gets the arrow, its two end
    // marks and a time.
    const struct {
        float from, to;
        const char* label;
        Color colour;
    } zones[] = {{-380.f, -118.f, "x2", Palette::Blue},
                 {-118.f, -38.f, "x5", Palette::Orange},
                 {-38.f, 38.f, "x6", Palette::Red},
                 {38.f, 118.f, "x4", Palette::Green},
                 {118.f, 380.f, "x2", Palette::Blue}};
    for (const auto& zone : zones) {
        // The picture is 6 units narrower than the zone, which makes the gaps. For x5, from -118
        // to -38, the centre is -78 and the width 74. Both x2 zones get the object name "Zonex2",
        // so a name does not identify a zone.
        RectTransform& rect = Element(std::string("Zone") + zone.label, bar, {0.5f, 0.5f},
                                      {(zone.from + zone.to) * 0.5f, 0.f}, {zone.to - zone.from - 6.f, 96.f});
        AddImage(rect, "UI/RoundedRect", zone.colour, false);
        Caption(rect, zone.label, 44, {0.5f, 0.5f}, {0.f, 0.f}, {zone.to - zone.from, 90.f});
    }
    RectTransform& from = Element("ArrowStart", bar, {0.5f, 0.5f}, {-360.f, 100.f}, {10.f, 10.f});
    RectTransform& to = Element("ArrowEnd", bar, {0.5f, 0.5f}, {360.f, 100.f}, {10.f, 10.f});
    // The arrow starts on the start mark. The marks at -360 and 360 keep its centre over the outer
    // zones, and at a height of 100 its lower edge just overlaps the bar, whose top is at 60.
    RectTransform& arrow = Element("Arrow", bar, {0.5f, 0.5f}, {-360.f, 100.f}, {90.f, 90.f});
    arrow.SetLocalEulerAngles({0.f, 0.f, -90.f});
    AddImage(arrow, "UI/Arrow", Palette::Yellow, false);
    auto& sweep = bar.gameObject().AddComponent<MultipleCoinAnimationTavrin>();
    sweep.arrow = &arrow;
    sweep.startPos = &from;
    sweep.endPos = &to;
    sweep.timeMove = 0.9f;
    screen.multiplier = &sweep;

    // The button has no text of its own because a coin and a number share its face, both raised 8
    // units like the captions Action makes.
    engine::ui::Button& multiply = MakeButton("CollectMultipleButton", root, {0.5f, 0.5f}, {0.f, -340.f},
                                              {660.f, 200.f}, "", "UI/ButtonGreen");
    RectTransform& multiplyRect = Rect(multiply.gameObject());
    Picture("Coin", multiplyRect, {0.5f, 0.5f}, {-170.f, 8.f}, {110.f, 110.f}, "UI/Coin");
    screen.multipleCoinText = &Caption(multiplyRect, "12", 84, {0.5f, 0.5f}, {60.f, 8.f}, {340.f, 120.f});
    AdTag(multiplyRect);
    screen.collectMultipleCoinButton = &multiply;

    engine::ui::Button& collect = Action("CollectButton", root, {0.5f, 0.5f}, {0.f, -580.f}, {480.f, 140.f},
                                         "Collect 2", "UI/ButtonBlue", 56);
    // Action returns the button, not its caption, so the text is searched for below it. A second
    // text under this button, such as an advertisement tag, could make the search ambiguous.
    screen.coinText = collect.gameObject().GetComponentInChildren<engine::ui::Text>();
    screen.collectCoinButton = &collect;
}

// --- lose ---

void BuildLose(GameObject& object)
{
    // Revive, refusal and home each have a parent of their own that the script receives beside the
    // button, so the three can be shown or moved independently.
    auto& screen = Root<LoseGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.72f);
    screen.titleText =
        &Caption(root, "Caught!", 140, {0.5f, 0.5f}, {0.f, 560.f}, {1000.f, 180.f}, Palette::Red);

    RectTransform& revive = Element("ReviveParent", root, {0.5f, 0.5f}, {0.f, 100.f}, {520.f, 520.f});
    // The ring is created before the button and is larger, 500 against 330, so a band of 85 units
    // stays visible around the button while the ring's fill changes.
    RectTransform& ring =
        Picture("Ring", revive, {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 500.f}, "UI/RadialRing", Palette::Yellow);
    screen.progressImage = ring.gameObject().GetComponent<engine::ui::Image>();
    screen.progressImage->SetType(engine::ui::Image::Type::Filled);
    screen.progressImage->SetFillOrigin(2);
    engine::ui::Button& reviveButton =
        Action("ReviveButton", revive, {0.5f, 0.5f}, {0.f, 0.f}, {330.f, 330.f}, "Revive", "UI/Circle", 72);
    reviveButton.gameObject().GetComponent<engine::ui::Image>()->SetColor(Palette::Green);
    // The button is round, so the upper right corner of its square is empty; the tag goes to the
    // middle of the lower edge instead.
    AdTag(Rect(reviveButton.gameObject()), {0.5f, 0.f}, {0.f, 20.f});
    screen.reviveButton = &reviveButton;
    screen.reviveButtonParent = &revive;

    RectTransform& noThanks = Element("NoThanksParent", root, {0.5f, 0.5f}, {0.f, -330.f}, {460.f, 120.f});
    engine::ui::Button& noThanksButton =
        MakeButton("NoThanksButton", noThanks, {0.5f, 0.5f}, {0.f, 0.f}, {460.f, 120.f}, "", nullptr);
    // With no sprite and alpha 0 the button's own image cannot be seen. It looks like plain text
    // but keeps an image of the full 460 x 120.
    noThanksButton.gameObject().GetComponent<engine::ui::Image>()->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    Caption(Rect(noThanksButton.gameObject()), "No thanks", 60, {0.5f, 0.5f}, {0.f, 0.f}, {460.f, 120.f},
            Color(1.f, 1.f, 1.f, 0.85f));
    screen.noThanksButton = &noThanksButton;
    screen.noThanksButtonParent = &noThanks;

    RectTransform& home = Element("HomeParent", root, {0.5f, 0.5f}, {0.f, -560.f}, {520.f, 170.f});
    screen.homeButton =
        &Action("HomeButton", home, {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 170.f}, "Home", "UI/ButtonBlue");
    screen.homeButtonParent = &home;
    screen.timeWaitRevive = 5.f;
}

// --- reward ---

void BuildReward(GameObject& object)
{
    // The card holds two alternatives in the same space, a picture or a coin for the reward, and a
    // pair of buttons or a single one. The script gets pointers to them all.
    auto& screen = Root<RewardGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.75f);
    RectTransform& card = Card(root, {880.f, 1180.f}, {0.f, 20.f});
    Caption(card, "New skin!", 110, {0.5f, 1.f}, {0.f, -120.f}, {800.f, 150.f}, Palette::Yellow);
    RectTransform& icon = Picture("Icon", card, {0.5f, 0.5f}, {0.f, 150.f}, {420.f, 420.f}, "UI/Star");
    screen.rewardIcon = icon.gameObject().GetComponent<engine::ui::Image>();
    screen.rewardIcon->SetPreserveAspect(true);
    screen.rewardText = &Caption(card, "", 72, {0.5f, 0.5f}, {0.f, -120.f}, {800.f, 110.f});
    // The coin group has the same centre as the icon, (0, 150), and would be drawn over it if both
    // were shown.
    RectTransform& coins = Element("CoinGroup", card, {0.5f, 0.5f}, {0.f, 150.f}, {600.f, 300.f});
    Picture("Coin", coins, {0.5f, 0.5f}, {0.f, 40.f}, {220.f, 220.f}, "UI/Coin");
    screen.coinGroup = &coins.gameObject();
    screen.getItButton =
        &Action("GetItButton", card, {0.5f, 0.f}, {0.f, 300.f}, {560.f, 170.f}, "Get it", "UI/ButtonGreen");
    AdTag(Rect(screen.getItButton->gameObject()));
    engine::ui::Button& loseIt =
        MakeButton("LoseItButton", card, {0.5f, 0.f}, {0.f, 130.f}, {420.f, 110.f}, "", nullptr);
    loseIt.gameObject().GetComponent<engine::ui::Image>()->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    Caption(Rect(loseIt.gameObject()), "Lose it", 54, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 110.f},
            Color(1.f, 1.f, 1.f, 0.8f));
    screen.loseItButton = &loseIt;
    // Measured from the card's lower edge this button covers 115 to 285, while "Get it" covers 215
    // to 385 and "Lose it" 75 to 185. It overlaps both, so it stands in place of the pair, not
    // beside it.
    screen.claimButton =
        &Action("ClaimButton", card, {0.5f, 0.f}, {0.f, 200.f}, {560.f, 170.f}, "Claim", "UI/ButtonBlue");
}

// The name serves as the prefab's name and, after "GUI/", as its key. The lambda copies the
// function pointer, so nothing in it refers to this call's parameters once it has returned.
void Register(const std::string& name, void (*build)(GameObject&))
{
    engine::Resources::Register<engine::Prefab>(
        "GUI/" + name,
        std::make_shared<engine::Prefab>(engine::Prefab{name, [build](GameObject& root) { build(root); }}));
}

}  // namespace

// Must run before a screen is asked for by its key. The names come from the shared constants, so a
// renamed screen keeps its key and its users in step. No screen is built here, and the order of
// the calls does not matter.
void RegisterHudScreens()
{
    Register(GUINamesTavrin::SelectTeam, &BuildSelectTeam);
    Register(GUINamesTavrin::ShowRole, &BuildShowRole);
    Register(GUINamesTavrin::GamePlay, &BuildGamePlay);
    Register(GUINamesTavrin::Win, &BuildWin);
    Register(GUINamesTavrin::Lose, &BuildLose);
    Register(GUINamesTavrin::Reward, &BuildReward);
}

}  // namespace content
