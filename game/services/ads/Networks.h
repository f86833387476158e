#pragma once
// The three local ad networks together: configured from the services config, advanced on real
// time once a frame (with the video they play), dropped when the engine resets.
#include "game/services/ServicesConfig.h"

namespace game::ads {

// A network is on only when the config file was read and its section is usable.
void ConfigureNetworks(const ServicesConfig& config);
// Configures them from the process's config unless that was done since the last reset.
void EnsureNetworksConfigured();
void TickNetworks(float realSeconds);
void ResetNetworks();

}  // namespace game::ads
