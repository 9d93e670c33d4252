#pragma once
// AdsLoader: the game's client of the rewarded-ad service. It starts the
// service, keeps one ad of its placement loaded, shows it, and tells its
// ads manager when an ad was watched to the end. A plain object owned by the
// AdsManager; the service outlives it, so it forgets its listeners when it
// goes.

#include <string>

#include "platform/ads/rewarded_ad_service.h"
#include "platform/core/ref.h"

class AdsManager;

class AdsLoader final : public platform::AdInitializationListener,
                        public platform::AdLoadListener,
                        public platform::AdShowListener {
public:
    // The placement of the rewarded ad, for every load and show.
    static inline const std::string adRewarded = "Rewarded_Android";

    // Asks the service to initialise at once.
    AdsLoader(platform::RewardedAdService& adService, platform::Ref<AdsManager> manager);
    ~AdsLoader();
    AdsLoader(const AdsLoader&) = delete;
    AdsLoader& operator=(const AdsLoader&) = delete;

    void InitializeAds();
    void LoadAd();
    void ShowAd();
    // From a show request until the service has answered how it ended.
    bool IsShowing() const { return _isShowing; }
    // The service stops calling this loader (its manager is going).
    void Detach();

    const std::string& gameId() const { return _gameId; }
    bool testMode() const { return _testMode; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::AdInitializationError error,
                                const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, platform::AdLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placement, platform::AdShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placement) override;
    void OnShowClick(const std::string& placement) override;
    void OnShowComplete(const std::string& placement,
                        platform::AdShowCompletion completion) override;

private:
    std::string _gameId;
    bool _testMode = false;
    platform::RewardedAdService* _adService;
    platform::Ref<AdsManager> _manager;
    bool _isShowing = false;
};
