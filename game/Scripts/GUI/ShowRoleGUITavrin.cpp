#include "game/Scripts/GUI/ShowRoleGUITavrin.h"

#include <any>
#include <memory>

#include "engine/tween/DOVirtual.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/WeaponDataTavrin.h"
#include "game/Scripts/Match/Team.h"

namespace {

std::string RoleText(const DorskExtension::GUI::GUIParams* params)
{
    if (!params || params->empty()) return "";
    const Team* team = std::any_cast<Team>(&(*params)[0]);
    if (!team) return "";
    const std::any* detail = params->size() > 1 ? &(*params)[1] : nullptr;
    if (*team == Team::Seeker) {
        const auto* character =
            detail ? std::any_cast<std::shared_ptr<CharacterDataTavrin>>(detail) : nullptr;
        return "Seeker\n" + (character && *character ? (*character)->DisplayName : std::string());
    }
    const auto* weapon = detail ? std::any_cast<std::shared_ptr<WeaponDataTavrin>>(detail) : nullptr;
    return "Hider\n" + (weapon && *weapon ? (*weapon)->DisplayName : std::string("Grab Packs"));
}

}  // namespace

void ShowRoleGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    if (roleNameText) roleNameText->SetText(RoleText(initParams));
    closing.Kill();
    closing = engine::DOVirtual::DelayedCall(
        timeShow, [this] { Close(nullptr); }, true);
}

void ShowRoleGUITavrin::OnClose()
{
    closing.Kill();
    OnClosed.Invoke();
}
