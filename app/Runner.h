#pragma once
#include "app/Options.h"

namespace app {
// Registers the game's types and start-up services.
void InstallGame(const Options& o);
// Fixed 1/60 s frames as fast as the CPU allows; returns frames run.
long long RunHeadless(const Options& o);
// A window at the target frame rate; returns frames run.
long long RunWindowed(const Options& o);
}  // namespace app
