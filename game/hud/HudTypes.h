#pragma once
// Registers the HUD's, the ad and analytics services' and the language service's component
// types, the operations their buttons bind to, and the "hud" section of the run report
// (idempotent).

namespace game {
void RegisterHudTypes();
}  // namespace game
