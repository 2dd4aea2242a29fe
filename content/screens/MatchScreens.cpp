/*
 * Builds a plain home screen with a title, the level line and three ways into a match, and stores
 * its builder under a "GUI/" key. Registration creates no objects: the builder is wrapped in a
 * prefab and runs when that prefab's function is called.
 */
#include "content/screens/MatchScreens.h"

#include <memory>
#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/HomeGUITavrin.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using namespace content::screens;

void BuildHome(GameObject& object)
{
    auto& screen = Root<HomeGUITavrin>(object);
    RectTransform& root = Rect(object);
    screen.levelText = &Label(root, "Level 1", 110, {0.5f, 1.f}, {0.f, -260.f});
    Label(root, "Tavrin", 150, {0.5f, 1.f}, {0.f, -110.f});
    screen.seekerButton = &MakeButton("SeekerButton", root, {0.5f, 0.f}, {-250.f, 330.f}, {440.f, 170.f},
                                      "Seeker", "UI/ButtonBlue");
    screen.hiderButton =
        &MakeButton("HiderButton", root, {0.5f, 0.f}, {250.f, 330.f}, {440.f, 170.f}, "Hider");
    // Play shares the height of the two role buttons and overlaps both: it spans x -280 to 280,
    // while Seeker covers -470 to -30 and Hider 30 to 470.
    screen.playButton = &MakeButton("PlayButton", root, {0.5f, 0.f}, {0.f, 330.f}, {560.f, 180.f}, "Play");
}

void Register(const std::string& name, void (*build)(GameObject&))
{
    engine::Resources::Register<engine::Prefab>(
        "GUI/" + name,
        std::make_shared<engine::Prefab>(engine::Prefab{name, [build](GameObject& root) { build(root); }}));
}

}  // namespace

void RegisterMatchScreens()
{
    // RegisterMetaScreens stores its own home builder under this same key, so the two
    // registrations address one entry, not two screens.
    Register(GUINamesTavrin::Home, &BuildHome);
}

}  // namespace content
