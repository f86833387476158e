#pragma once
// Where the survival mode hands its score (the kill count) to the leaderboard. Until the online
// board is part of the game this records the score: the last one handed over, the best of the
// process, and a log line each time.
namespace game {

class SurvivalLeaderboard {
 public:
  static void Submit(int kills);
  static int lastScore() { return last_; }
  static int bestScore() { return best_; }
  static int submissions() { return count_; }
  // Forgets the scores (engine reset).
  static void Clear();

 private:
  static inline int last_ = -1, best_ = -1, count_ = 0;
};

}  // namespace game
