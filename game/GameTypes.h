#pragma once
// Registration of the game's component types with the engine (idempotent).

namespace game {
void RegisterGameTypes();
}  // namespace game
