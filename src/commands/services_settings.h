#pragma once
// The environment settings of the local ad service and the online-services
// stand-in, for testing and for players who want no ads:
//   ZUVA_ADS=ok|fail-init|fail-load|fail-show
//   ZUVA_ONLINE_SERVICES=ok|fail
// Unset or empty means ok.

#include <string>

#include "scene/game_context.h"

// Null values count as unset. Returns one line naming the variable and the
// accepted values for a value it does not know (settings are then left as
// they were), else an empty string.
std::string ParseServicesSettings(const char* ads, const char* onlineServices,
                                  ServicesSettings& settings);

// The same, from this process's environment.
std::string ReadServicesSettings(ServicesSettings& settings);
