#pragma once

#include "game/DorskExtension/Common/Singleton.h"

// Starts the application once its start-up scene is up: 60 frames per second, then the loading view,
// then the home screen.
class AppManagerTavrin : public DorskExtension::Common::Singleton<AppManagerTavrin> {
public:
    void OnEnable() override;

private:
    bool started_ = false;
};
