#pragma once
// The network services' component types (update check, leaderboard), their button methods and
// their section of the run report. Idempotent.
namespace game {
void RegisterNetServices();
}  // namespace game
