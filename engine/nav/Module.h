#pragma once

namespace engine {
// Registers this folder's component types and frame hooks. Idempotent.
void InstallNav();
}  // namespace engine
