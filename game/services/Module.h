#pragma once

namespace game {
// Registers this folder's component types (and report sections). Idempotent.
void InstallServices();
}  // namespace game
