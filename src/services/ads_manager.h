#pragma once
// AdsManager: the scene's front to rewarded ads. It makes the ad loader
// before its first frame, shows an ad on request and raises adWatched when
// one was watched to the end. One per scene: a second one destroys its own
// object. The ad service is the engine's and outlives the scene.

#include <memory>

#include "platform/ads/rewarded_ad_service.h"
#include "platform/core/component.h"
#include "platform/event/event.h"
#include "services/ad_type.h"
#include "services/ads_loader.h"

class AdsManager final : public platform::Component {
public:
    static inline AdsManager* instance = nullptr;

    // adService must outlive the scene (an engine service does).
    explicit AdsManager(platform::RewardedAdService& adService);

    // Raised once each time an ad was watched to the end; its listeners are
    // removed right after, so a listener adds itself before each request.
    platform::Event<> adWatched;

    // Logs the request and asks the loader to show an ad; the result comes
    // only through adWatched. Ignored while a show is under way.
    void ShowAd(AdType adType);

    // Null before the first frame.
    AdsLoader* adsLoader() const { return _adsLoader.get(); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // Kept until the component's memory goes: a callback of the loader may
    // be running when the manager is destroyed.
    std::unique_ptr<AdsLoader> _adsLoader;
    platform::RewardedAdService& _adService;
};
