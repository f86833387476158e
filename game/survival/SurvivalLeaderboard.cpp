/*
 * Keeps the last score, the best score and the number of submissions for the whole process; -1
 * means no score yet.
 */
#include "game/survival/SurvivalLeaderboard.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace game {

void SurvivalLeaderboard::Submit(int kills) {
  last_ = kills;
  best_ = std::max(best_, kills);
  ++count_;
  engine::Log::Info("Leaderboard: survival score " + std::to_string(kills) + " handed over");
}

void SurvivalLeaderboard::Clear() {
  last_ = best_ = -1;
  count_ = 0;
}

}  // namespace game
