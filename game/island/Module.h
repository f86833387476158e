#pragma once

namespace game {

// Registers the island mode's component types, the operations its controls bind to and its
// report section (idempotent).
void InstallIsland();

}  // namespace game
