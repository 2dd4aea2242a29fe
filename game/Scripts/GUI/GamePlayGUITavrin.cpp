#include "game/Scripts/GUI/GamePlayGUITavrin.h"

#include <any>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace {

void UsePack(PackType type)
{
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    if (PlayerTavrin* player = match ? match->CurrentPlayer() : nullptr) player->UsePack(type);
}

template <class T>
T ParamOr(const DorskExtension::GUI::GUIParams* params, size_t index, T fallback)
{
    if (!params || index >= params->size()) return fallback;
    const T* value = std::any_cast<T>(&(*params)[index]);
    return value ? *value : fallback;
}

}  // namespace

void GamePlayGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (packLeftButton) packLeftButton->onClick.Add(this, [] { UsePack(PackType::Left); });
    if (packRightButton) packRightButton->onClick.Add(this, [] { UsePack(PackType::Right); });
}

void GamePlayGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    const bool newMatch = ParamOr(initParams, 0, true);
    if (newMatch) {
        remaining = ParamOr<int32_t>(initParams, 1, 0);
        const Team team = ParamOr(initParams, 4, Team::Hider);
        const bool armed = ParamOr(initParams, 5, false);
        if (packGroup) packGroup->SetActive(team == Team::Hider && !armed);
    } else {
        remaining += ParamOr<int32_t>(initParams, 1, 0);
        const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
        // A revived hider holds packs again.
        if (packGroup) packGroup->SetActive(match && match->GetCurTeam() == Team::Hider);
    }
    ShowTime();
    StopCoroutine(countDown);
    countDownPending = true;
    // Opened while already shown (a revive over a screen still closing): start at once.
    if (isActiveAndEnabled()) OnEnable();
}

void GamePlayGUITavrin::OnEnable()
{
    if (!countDownPending) return;
    countDownPending = false;
    countDown = StartCoroutine(CountDown());
}

engine::Routine GamePlayGUITavrin::CountDown()
{
    while (remaining > 0) {
        co_await engine::WaitForSecondsRealtime(1.0);
        --remaining;
        ShowTime();
    }
    OnTimeUp.Invoke();
}

void GamePlayGUITavrin::ShowTime()
{
    if (!timerText) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", remaining / 60, remaining % 60);
    timerText->SetText(text);
}
