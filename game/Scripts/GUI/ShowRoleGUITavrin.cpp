/*
 * Fills the reveal from the opening parameters, then runs two tweens side by side: one widens the
 * band, the other closes the screen after timeShow. Both handles are killed before being replaced
 * and on destruction, because the closing callback uses this object. OnClosed is raised from
 * OnClose, so it also follows a close that came before the timer.
 */
#include "game/Scripts/GUI/ShowRoleGUITavrin.h"

#include <any>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/WeaponDataTavrin.h"
#include "game/Scripts/GUI/ImageSpritesTavrin.h"
#include "game/Scripts/Match/Team.h"

void ShowRoleGUITavrin::OnDestroy()
{
    closing.Kill();
    band.Kill();
}

void ShowRoleGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    if (initParams && initParams->size() >= 2) {
        // The pointer form of any_cast gives null on a wrong type instead of throwing; without a
        // valid Team the texts and sprites stay as they were.
        const Team* team = std::any_cast<Team>(&(*initParams)[0]);
        const std::any& detail = (*initParams)[1];
        if (team && *team == Team::Hider) {
            // Matches only a shared_ptr of exactly this type; anything else counts as no weapon
            // and shows the packs.
            const auto* weapon = std::any_cast<std::shared_ptr<WeaponDataTavrin>>(&detail);
            SetUpHider(weapon ? weapon->get() : nullptr);
        } else if (team) {
            const auto* character = std::any_cast<std::shared_ptr<CharacterDataTavrin>>(&detail);
            SetUpSeeker(character ? character->get() : nullptr);
        }
    }
    band.Kill();
    if (effectImage) {
        engine::Transform& bandTransform = effectImage->transform();
        engine::Vector3 scale = bandTransform.localScale();
        // Only the width is flattened; height and depth keep their scale while x grows from 0 to 1
        // in half a second.
        scale.x = 0.f;
        bandTransform.SetLocalScale(scale);
        band = engine::DOScaleX(bandTransform, 1.f, 0.5f);
    }
    closing.Kill();
    closing = engine::DOVirtual::DelayedCall(
        timeShow, [this] { Close(nullptr); }, true);
}

void ShowRoleGUITavrin::OnClose()
{
    // An early close must stop the timer, or it would close a later opening too soon.
    closing.Kill();
    OnClosed.Invoke();
}

void ShowRoleGUITavrin::SetUpSeeker(const CharacterDataTavrin* character)
{
    if (character) {
        if (roleNameText) roleNameText->SetText(character->DisplayName);
        ImageSpritesTavrin::Show(roleAvatarImage, character->FullBodyAvatar);
    }
    SetBand(0);
}

void ShowRoleGUITavrin::SetUpHider(const WeaponDataTavrin* weapon)
{
    SetBand(1);
    if (weapon) {
        if (roleNameText) roleNameText->SetText(weapon->DisplayName);
        ImageSpritesTavrin::Show(roleAvatarImage, weapon->Avatar);
    } else {
        if (roleNameText) roleNameText->SetText("Grab Packs");
        if (roleAvatarImage) roleAvatarImage->SetSprite(packSprite);
    }
}

void ShowRoleGUITavrin::SetBand(size_t index)
{
    // With too few sprites the band keeps its present picture.
    if (effectImage && index < bgSprites.size()) effectImage->SetSprite(bgSprites[index]);
}
