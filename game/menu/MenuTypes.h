#pragma once

namespace game {
// Registers the main menu's, settings' and small interface pieces' types and button methods.
// Idempotent.
void RegisterMenuTypes();
}  // namespace game
