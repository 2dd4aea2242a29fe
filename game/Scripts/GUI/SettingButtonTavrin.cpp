/*
 * Drives one switch, with type choosing which stored setting it stands for. A tap changes that
 * setting through AudioManager or DataManagerTavrin and then reads it back, so the label follows
 * what was stored, not what was asked for. isActive keeps the last shown state.
 */
#include "game/Scripts/GUI/SettingButtonTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

namespace {

const char* PrefixOf(SettingType type)
{
    switch (type) {
        case SettingType::Vibrate: return "Vibrate: ";
        case SettingType::Sfx: return "SFX: ";
        // The switch of all sound reads as music to the player.
        case SettingType::Music:
        case SettingType::AllSound: return "Music: ";
    }
    return "";
}

}  // namespace

void SettingButtonTavrin::OnEnable()
{
    // Enabling can happen many times; the check keeps the listener single, since a second one
    // would flip the setting twice per tap.
    if (!button) {
        button = gameObject().GetComponent<engine::ui::Button>();
        if (button) button->onClick.Add(this, [this] { OnClick(); });
    }
    // Stands outside the block above, so the stored state is read again at every enabling.
    SetUp();
}

void SettingButtonTavrin::SetUp()
{
    if (type == SettingType::Vibrate) engine::Log::Info("Vibrate setting");
    Show(ReadState());
}

bool SettingButtonTavrin::ReadState() const
{
    // A setting whose manager is missing reads as off.
    const AudioManager* audio = AudioManager::Ins();
    switch (type) {
        case SettingType::Vibrate: {
            const DataManagerTavrin* data = DataManagerTavrin::Ins();
            return data && data->CanVibrate();
        }
        case SettingType::Sfx: return audio && audio->IsSFXOn();
        case SettingType::Music: return audio && audio->IsMusicOn();
        case SettingType::AllSound: return audio && audio->IsAllOn();
    }
    return false;
}

void SettingButtonTavrin::OnClick()
{
    AudioManager* audio = AudioManager::Ins();
    switch (type) {
        case SettingType::Vibrate:
            // Vibration takes an explicit value, the opposite of the state last shown; the audio
            // calls below take no argument.
            if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->SetCanVibrate(!isActive);
            break;
        case SettingType::Sfx:
            if (audio) audio->TurnOnOffSFX();
            break;
        case SettingType::Music:
            if (audio) audio->TurnOnOffMusic();
            break;
        case SettingType::AllSound:
            if (audio) audio->TurnOnOffAll();
            break;
    }
    Show(ReadState());
}

void SettingButtonTavrin::Show(bool isOn)
{
    isActive = isOn;
    if (displayText) displayText->SetText(PrefixOf(type) + GetOnOff(isOn));
    // On picks sprite 0 and off sprite 1; if that entry is missing, the image keeps its sprite and
    // size.
    const size_t index = isOn ? 0 : 1;
    if (mainImage && index < sprites.size()) {
        mainImage->SetSprite(sprites[index]);
        mainImage->SetNativeSize();
    }
}
