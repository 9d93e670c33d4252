#pragma once
// OnlineServices: the start-up of the platform's online services. Start
// returns at once; the start-up completes or fails later, seen in state().
// The services start once per launch: a later Start changes nothing.

#include <cstdint>
#include <string>

namespace platform {

struct OnlineServicesOptions {
    std::string environmentName;
};

enum class OnlineServicesState : std::uint8_t { NotStarted, Starting, Started, Failed };

class OnlineServices {
public:
    virtual ~OnlineServices() = default;

    virtual void Start(const OnlineServicesOptions& options) = 0;
    virtual OnlineServicesState state() const = 0;
    // Why the start-up failed; empty unless state() is Failed.
    virtual const std::string& error() const = 0;
};

}  // namespace platform
