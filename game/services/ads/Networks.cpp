/*
 * Drives the three networks and the shared video player as one unit. Configuration turns each
 * network on or off, ticks carry real time to all of them, and a reset clears them along with the
 * flag that lets EnsureNetworksConfigured configure them afresh.
 */
#include "game/services/ads/Networks.h"

#include "game/services/ads/AdVideo.h"
#include "game/services/ads/NetworkA.h"
#include "game/services/ads/NetworkB.h"
#include "game/services/ads/NetworkC.h"

namespace game::ads {

namespace {
bool g_configured = false;
}

void EnsureNetworksConfigured() {
  if (!g_configured) ConfigureNetworks(ServicesConfig::Shared());
}

// Calling it again replaces settings and reseeds the draws, but leaves clocks, pending answers and
// counters running.
void ConfigureNetworks(const ServicesConfig& config) {
  g_configured = true;
  const StoreBuildConfig& b = config.build;
  bool read = b.fileState == StoreBuildConfig::FileState::read;
  NetworkA::Get().Configure(StoreBuildConfig::Simulation(config, b.networkA.simulation),
                            read && b.networkA.usable());
  NetworkB::Get().Configure(StoreBuildConfig::Simulation(config, b.networkB.simulation),
                            read && b.networkB.usable());
  NetworkC::Get().Configure(StoreBuildConfig::Simulation(config, b.networkC.simulation),
                            read && b.networkC.usable());
}

void TickNetworks(float realSeconds) {
  AdVideo::Tick(realSeconds);
  NetworkA::Get().Tick(realSeconds);
  NetworkB::Get().Tick(realSeconds);
  NetworkC::Get().Tick(realSeconds);
}

void ResetNetworks() {
  // Must be cleared with the networks: each reset also turns its network off, and a flag left true
  // would keep EnsureNetworksConfigured from turning it on again.
  g_configured = false;
  AdVideo::Reset();
  NetworkA::Get().Reset();
  NetworkB::Get().Reset();
  NetworkC::Get().Reset();
}

}  // namespace game::ads
