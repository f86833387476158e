#pragma once
// A bot's run in wall and game time, for its realtime factor: game seconds per wall second from
// its first tick to its end (or to now while it runs).

namespace app::autoplay {

// Seconds on a steady wall clock.
double WallNow();

class RunClock {
 public:
  // The first call starts the run; later ones change nothing.
  void Start(double gameNow);
  void Finish(double gameNow);
  bool started() const { return startWall_ >= 0; }
  double startGame() const { return startGame_; }
  double Factor(double gameNow) const;

 private:
  double startWall_ = -1, startGame_ = 0;
  double finishWall_ = -1, finishGame_ = 0;
};

}  // namespace app::autoplay
