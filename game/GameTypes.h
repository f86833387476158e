#pragma once
// Installs every game folder (each registers its own component types in its Module.cpp), the
// way engine::Boot installs the engine's. Idempotent; the app and the tests call it once.

namespace game {
void RegisterGameTypes();
}  // namespace game
