#include "services/ads_loader.h"

#include "services/ads_manager.h"

#ifndef ZUVA_AD_GAME_ID
#error "the build sets ZUVA_AD_GAME_ID"
#endif

AdsLoader::AdsLoader(platform::RewardedAdService& adService, platform::Ref<AdsManager> manager)
    : _gameId(ZUVA_AD_GAME_ID), _adService(&adService), _manager(manager) {
    InitializeAds();
}

AdsLoader::~AdsLoader() { Detach(); }

void AdsLoader::Detach() {
    if (_adService) _adService->DropListener(*this);
    _adService = nullptr;
}

void AdsLoader::InitializeAds() {
    if (_adService) _adService->Initialize(_gameId, _testMode, this);
}

void AdsLoader::LoadAd() {
    if (_adService) _adService->Load(adRewarded, this);
}

void AdsLoader::ShowAd() {
    if (!_adService) return;
    _isShowing = true;
    _adService->Show(adRewarded, this);
}

void AdsLoader::OnInitializationComplete() { LoadAd(); }

void AdsLoader::OnInitializationFailed(platform::AdInitializationError /*error*/,
                                       const std::string& /*message*/) {}

void AdsLoader::OnAdLoaded(const std::string& /*placement*/) {}

void AdsLoader::OnAdFailedToLoad(const std::string& /*placement*/, platform::AdLoadError error,
                                 const std::string& /*message*/) {
    // Ask again, so the bonus button has an ad when pressed; the service's
    // own delay spaces the tries. Without a started service a new try would
    // fail the same way at once.
    if (error != platform::AdLoadError::NotInitialized) LoadAd();
}

void AdsLoader::OnShowFailure(const std::string& /*placement*/, platform::AdShowError error,
                              const std::string& /*message*/) {
    // Another show's failure says nothing about the one under way.
    if (error == platform::AdShowError::AlreadyShowing) return;
    _isShowing = false;
    // The failed ad may be used up: have a fresh one ready for the next press.
    LoadAd();
}

void AdsLoader::OnShowStart(const std::string& /*placement*/) {}

void AdsLoader::OnShowClick(const std::string& /*placement*/) {}

void AdsLoader::OnShowComplete(const std::string& /*placement*/,
                               platform::AdShowCompletion completion) {
    _isShowing = false;
    if (completion == platform::AdShowCompletion::Completed) {
        if (AdsManager* manager = _manager.Get()) {
            manager->adWatched.Invoke();
            // Each handler is paid once; it adds itself again for another ad.
            if (AdsManager* still = _manager.Get()) still->adWatched.RemoveAll();
        }
    }
    // A shown ad is used up, watched or not: load the next one.
    LoadAd();
}
