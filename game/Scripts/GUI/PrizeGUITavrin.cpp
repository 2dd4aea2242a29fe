/*
 * Runs the prize board: keys are spent on opening boxes, and a rewarded advertisement adds more.
 * ResetBoard starts a round, and each click goes from the box to OnClickBox, which opens it and
 * moves one from keyCount, the openings left, to numOpen, those made. When keyCount reaches 0 the
 * done button appears, along with the offer of more keys while boxes remain.
 */
#include "game/Scripts/GUI/PrizeGUITavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/PrizeBoardControllerTavrin.h"
#include "game/Scripts/GUI/PrizeBoxTavrin.h"

namespace {
// Compared with numOpen to decide whether more keys are offered, so it has to agree with the
// number of boxes in boxs.
constexpr std::int32_t kBoxes = 9;
constexpr int kFlashes = 3;
}  // namespace

void PrizeGUITavrin::Start()
{
    if (doneButton)
        doneButton->onClick.Add(this, [this] {
            if (isOpenning) Close(nullptr);
        });
    if (moreKeyButton) moreKeyButton->onClick.Add(this, [this] { OnClickMoreKey(); });
    for (const auto& box : boxs) {
        if (box) box->OnClickBox = [this](PrizeBoxTavrin& clicked) { OnClickBox(clicked); };
    }
}

void PrizeGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    GameEventsTavrin::Send("kelvornbtn_bestPrize");
    if (glowLight) glowLight->gameObject().SetActive(false);
    ResetBoard();
    // The stored keys are used up as soon as the board opens; from here on keyCount alone limits
    // the openings.
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->SetKey(0);
}

bool PrizeGUITavrin::OnBack()
{
    // Openings left are not given up by a stray back press; done is the way out.
    if (doneButton && doneButton->gameObject().activeInHierarchy()) Close(nullptr);
    return true;
}

void PrizeGUITavrin::Update()
{
    if (RunSettingsTavrin::Of(gameObject().world()).developmentKeys && engine::Input::GetKeyDown(engine::KeyCode::Space)) ResetBoard();
}

void PrizeGUITavrin::ResetBoard()
{
    // Comes before the loop below, because SetUpBox reads the isSkinSlot flags that this sets.
    if (PrizeBoardControllerTavrin* controller = PrizeBoardControllerTavrin::Ins()) controller->GeneratePrize();
    numOpen = 0;
    if (coinBestPrize) coinBestPrize->SetActive(false);
    if (moreKeyButton) moreKeyButton->gameObject().SetActive(false);
    if (doneButton) doneButton->gameObject().SetActive(false);
    keyCount = keyReset;
    for (const auto& box : boxs) {
        if (box) box->SetUpBox();
    }
}

void PrizeGUITavrin::OnClickBox(PrizeBoxTavrin& box)
{
    // A click without a key or on an open box is dropped here, before it can cost a key.
    if (!isOpenning || keyCount <= 0 || box.IsOpened()) return;
    box.Open();
    --keyCount;
    ++numOpen;
    // Tested for equality, so the flash plays once in a round, when the first set of keys is
    // spent, and not again for keys added later.
    if (numOpen == keyReset) Flash();
    if (keyCount == 0) {
        // After the ninth opening numOpen < 9 is false, so only the done button is left.
        if (moreKeyButton) moreKeyButton->gameObject().SetActive(numOpen < kBoxes);
        if (doneButton) doneButton->gameObject().SetActive(true);
    }
}

void PrizeGUITavrin::Flash()
{
    engine::ui::Image* glow = glowLight.Get();
    if (!glow) return;
    glow->gameObject().SetActive(true);
    engine::Color color = glow->color();
    color.a = 1.f;
    glow->SetColor(color);
    // The fade may outlast the screen, so its completion goes through a Ref.
    engine::Ref<PrizeGUITavrin> self(this);
    engine::ui::DOFade(*glow, 0.3f, 0.5f).SetLoops(kFlashes).SetUpdate(true).OnComplete([self] {
        PrizeGUITavrin* board = self.Get();
        if (!board) return;
        if (engine::ui::Image* light = board->glowLight.Get()) light->gameObject().SetActive(false);
        if (PrizeBoardControllerTavrin* controller = PrizeBoardControllerTavrin::Ins())
            controller->DrawIcons(2.f / 3.f);
    });
}

void PrizeGUITavrin::OnClickMoreKey()
{
    if (!isOpenning || keyCount > 0) return;
    GameEventsTavrin::Send("kelvornbtn_bestPrize_getKey");
    engine::Ref<PrizeGUITavrin> self(this);
    GameEventsTavrin::AfterRewarded("add_key", [self] {
        PrizeGUITavrin* board = self.Get();
        // Checked again when the reward comes: keys are added only to an empty count, so two
        // rewards cannot pile up. Both buttons then stay hidden until the new keys are spent.
        if (!board || board->keyCount > 0) return;
        board->keyCount += keyReset;
        if (board->moreKeyButton) board->moreKeyButton->gameObject().SetActive(false);
        if (board->doneButton) board->doneButton->gameObject().SetActive(false);
    });
}
