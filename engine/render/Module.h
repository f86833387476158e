#pragma once

namespace engine {
// Registers this folder's component types and frame hooks. Idempotent.
void InstallRender();
}  // namespace engine
