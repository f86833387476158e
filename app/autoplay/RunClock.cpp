/*
 * Holds a wall and a game reading for both ends of a run and divides the two spans, a negative
 * wall time marking an end not yet set.
 */
#include "app/autoplay/RunClock.h"

#include <chrono>

namespace app::autoplay {

double WallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RunClock::Start(double gameNow) {
  if (started()) return;
  startWall_ = WallNow();
  startGame_ = gameNow;
}

void RunClock::Finish(double gameNow) {
  finishWall_ = WallNow();
  finishGame_ = gameNow;
}

double RunClock::Factor(double gameNow) const {
  if (!started()) return 0;
  bool finished = finishWall_ >= 0;
  double wall = (finished ? finishWall_ : WallNow()) - startWall_;
  // From wall 100, game 5 to wall 110, game 35 gives 30 / 10 = 3.
  return wall > 0 ? ((finished ? finishGame_ : gameNow) - startGame_) / wall : 0;
}

}  // namespace app::autoplay
