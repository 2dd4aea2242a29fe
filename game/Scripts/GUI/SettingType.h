#pragma once

// What a switch of the settings screen controls.
enum class SettingType {
    Vibrate = 0,
    Sfx = 1,
    Music = 2,
    AllSound = 3,
};
