#pragma once

#include "game/DorskExtension/Common/Singleton.h"

// Starts the application in its first frame: 60 frames per second, then the loading view, then the
// home screen. (Not while the scene is built, so a run that stops on a bad option starts nothing.)
class AppManagerTavrin : public DorskExtension::Common::Singleton<AppManagerTavrin> {
public:
    void Start() override;
};
