#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

// The coin counter of the screens: the balance as a plain number, following every change of it.
class CoinBarTavrin : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::ui::Text> coinText;

private:
    void Refresh();
};
