#pragma once
// RewardedAdService: what the game may ask of a rewarded-advertisement
// service, and the callbacks it answers with. The service owns nothing of
// the caller: it holds the listeners it was handed until it has answered
// them or DropListener forgets them, so a listener that goes away first must
// call DropListener (the service outlives scenes; listeners do not).
//
// Every callback arrives on the main thread from the engine's frame, never
// from inside the call that asked for it.

#include <cstdint>
#include <string>

namespace platform {

enum class AdInitializationError : std::uint8_t { Internal, InvalidArgument };
enum class AdLoadError : std::uint8_t { NotInitialized, NoFill, Internal, InvalidArgument };
enum class AdShowError : std::uint8_t { NotInitialized, NotReady, AlreadyShowing, Internal };
// How a show ended: watched to the end, closed early, or the service cannot tell.
enum class AdShowCompletion : std::uint8_t { Completed, Skipped, Unknown };

// The common base of the three listeners: one object that listens to all
// three is forgotten by one DropListener.
class AdListener {
protected:
    AdListener() = default;
    ~AdListener() = default;
};

class AdInitializationListener : public virtual AdListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error,
                                        const std::string& message) = 0;

protected:
    ~AdInitializationListener() = default;
};

class AdLoadListener : public virtual AdListener {
public:
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                                  const std::string& message) = 0;

protected:
    ~AdLoadListener() = default;
};

class AdShowListener : public virtual AdListener {
public:
    virtual void OnShowFailure(const std::string& placement, AdShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, AdShowCompletion completion) = 0;

protected:
    ~AdShowListener() = default;
};

class RewardedAdService {
public:
    virtual ~RewardedAdService() = default;

    // Starts the service for gameId; the listener hears once whether it did.
    // A null listener hears nothing.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            AdInitializationListener* listener) = 0;
    // Loads one ad for placement; the listener hears once whether it did.
    virtual void Load(const std::string& placement, AdLoadListener* listener) = 0;
    // Shows the loaded ad of placement; the listener hears a failure, or a
    // start and later a completion.
    virtual void Show(const std::string& placement, AdShowListener* listener) = 0;
    // Forgets every callback still owed to listener (pending or to come).
    virtual void DropListener(const AdListener& listener) = 0;
};

}  // namespace platform
