#pragma once

namespace game {
// Registers this folder's component types, button operations and report sections. Idempotent.
void InstallSurvival();
}  // namespace game
