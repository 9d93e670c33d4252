/*
 * Registers one ads manager per scene and passes show requests to its loader, whose completion
 * callback raises adWatched here.
 */
#include "services/ads_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"

AdsManager::AdsManager(platform::RewardedAdService& adService) : _adService(adService) {}

void AdsManager::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdsManager::OnFirstFrame() {
    _adsLoader = std::make_unique<AdsLoader>(_adService, platform::Ref<AdsManager>(this));
}

void AdsManager::OnDestroyed() {
    // A rejected duplicate must not clear the first manager's registration.
    if (instance == this) instance = nullptr;
    // Detaching also clears the loader's service pointer, so a callback still running loads
    // nothing more.
    if (_adsLoader) _adsLoader->Detach();
}

void AdsManager::ShowAd(AdType adType) {
    // One show at a time: a second press would stack ads and pay twice.
    if (_adsLoader && _adsLoader->IsShowing()) return;
    platform::Log::Info("Show ad {0}", ToString(adType));
    if (_adsLoader) _adsLoader->ShowAd();
}
