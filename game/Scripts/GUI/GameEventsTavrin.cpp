/*
 * Passes the screens' requests on to the services, looking each service up at the moment of the
 * call, so nothing is kept between calls.
 */
#include "game/Scripts/GUI/GameEventsTavrin.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "game/Scripts/Services/AudioManager.h"
#include "game/Scripts/Services/MaxMediationController.h"

void GameEventsTavrin::Send(const std::string& name)
{
    engine::services::Services::Of(engine::World::Get()).analytics().LogEvent(name);
}

void GameEventsTavrin::AfterInterstitial(const std::string& placement, std::function<void()> done)
{
    if (MaxMediationController* ads = MaxMediationController::Ins()) {
        ads->ShowInterstitial(placement, std::move(done));
        // The callback has been moved into the controller's call; returning here keeps the
        // fallback below from using the moved-from function.
        return;
    }
    if (done) done();
}

void GameEventsTavrin::AfterRewarded(const std::string& placement, std::function<void()> earned)
{
    if (MaxMediationController* ads = MaxMediationController::Ins()) {
        // When success is false, earned is dropped without a call, so steps that must happen
        // either way cannot be hung on it.
        ads->ShowRewardedAd(placement, [earned = std::move(earned)](bool success) {
            if (success && earned) earned();
        });
        return;
    }
    if (earned) earned();
}

void GameEventsTavrin::PlayButtonClick()
{
    if (AudioManager* audio = AudioManager::Ins()) audio->PlayButtonClickSFX();
}

void GameEventsTavrin::OpenStorePage()
{
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}
