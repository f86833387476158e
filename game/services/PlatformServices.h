#pragma once
// Points the platform's services at this build's configuration: the package identifier and
// the behaviour of the local review service.
#include "game/services/ServicesConfig.h"

namespace game {

void InstallPlatformServices(const ServicesConfig& config);

}  // namespace game
