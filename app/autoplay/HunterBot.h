#pragma once
// A bot that plays the survival mode like a person with a phone: one thumb drags the view onto a
// zombie, the other taps the zoom and the shoot buttons; it closes the guide, starts or continues
// a run, shoots the first-aid crate when the hostages are hurt, waits out reloads and camera
// views, and at the game over opens the leaderboard (or watches the revive video, when asked) and
// ends the run. It only ever acts through touch events, on what it saw a reaction time ago.
// Alongside, it keeps the run's score for the report.
#include <string>

#include "app/Options.h"
#include "app/autoplay/Aim.h"
#include "app/autoplay/CampaignBot.h"
#include "app/autoplay/HunterEyes.h"
#include "app/autoplay/RunClock.h"
#include "app/autoplay/Thumb.h"
#include "engine/core/Ref.h"

namespace app::autoplay {

struct HunterConfig {
  Skill skill;
  bool continueRun = false;  // take the saved run when it is offered
  bool watchAds = false;     // the revive video at the first game over
  // Game seconds a run may take before the bot stops it (a stuck run never hangs the process).
  double runCap = 3600;
  bool quitWhenDone = true;
  bool trace = false;  // a log line now and then of what it sees and does
};

// What the run came to, for the report.
struct HunterRecord {
  bool continueOffered = false;
  bool continued = false;
  bool gameOver = false;
  bool revived = false;
  long long revivedAtFrame = -1;  // the process's frame count when the revive came
  bool leaderboardOpened = false;
  int kills = 0;
  int hostages = 0;
  double seconds = 0;  // the run's clock
  int shots = 0, hits = 0, slowMotionKills = 0, cratesTaken = 0;
  int difficultyHostage = 0, difficultyZombie = 0;
  float difficultySpeed = 0, difficultyHelecopter = 0;
  long long frames = 0;
  double wallMsPerFrame = 0;
  // When the run reached kMilestone kills: its clock, and game seconds per wall second so far.
  static constexpr int kMilestone = 55;
  bool reachedMilestone = false;
  int hostagesAtMilestone = 0;
  double secondsAtMilestone = 0, realtimeFactorAtMilestone = 0;
  std::string note;
  // The run as a continued game restored it (kills, spawns, damage, time of day, ...).
  bool hasRestored = false;
  int restoredKills = 0, restoredSpawns = 0, restoredZombiesAlive = 0;
  float restoredDamage = 0, restoredTimeOfDay = 0, restoredPlayTime = 0;
  std::vector<int> restoredHostages;
  int restoredDifficultyHostage = 0, restoredDifficultyZombie = 0;
  float restoredDifficultySpeed = 0, restoredDifficultyHelecopter = 0;
};

// The --autoplay hunter entry: builds the bot and adds the report's "survival" section.
bool StartHunter(const Options& o);

class HunterBot {
 public:
  explicit HunterBot(HunterConfig config);
  ~HunterBot();
  HunterBot(const HunterBot&) = delete;
  HunterBot& operator=(const HunterBot&) = delete;

  // Runs the bot at the end of every frame from now on.
  void Attach();
  void Tick();

  bool done() const { return done_; }
  const HunterConfig& config() const { return config_; }
  // The record so far (the live run's figures are read at each call).
  HunterRecord Record() const;
  double RealtimeFactor() const;

 private:
  void KeepScore(double now);
  void Finish(const std::string& note);
  void Decide(const HunterSight& s, double now, float dt);
  void Play(const HunterSight& s, double now, float dt);
  void Over(const HunterSight& s, double now);
  bool Tap(const HunterSight& s, const std::string& role, double now);
  void UpdateTap(double now);
  const HunterTarget* Choose(const HunterSight& s);
  void Learn(const HunterSight& s, const HunterTarget& t);
  bool InDragZone(const HunterSight& s, engine::Vec2 p) const;
  engine::Vec2 GripSpot(const HunterSight& s, engine::Vec2 towards) const;
  void Release(double now);

  HunterConfig config_;
  HunterEyes eyes_;
  HunterMemory memory_;
  Thumb drag_;  // the left thumb, on the picture
  Thumb tap_;   // the right thumb, on the buttons
  AimModel aim_;
  int hook_ = 0;

  engine::Ref<game::GameManagerSurvival> watched_;
  HunterRecord record_;
  bool started_ = false;      // a run was started (new or continued)
  double runStartWall_ = -1;  // wall clock of the run's start
  long long runStartFrame_ = 0;
  bool done_ = false;
  RunClock clock_;
  double overSince_ = -1;  // game over seen since (bot clock)
  double boardAt_ = -1;    // the leaderboard was tapped at
  bool videoTried_ = false;

  // Motor state.
  bool tapping_ = false;
  bool tapMoved_ = false;  // the right thumb landed or lifted in this tick
  double tapReleaseAt_ = 0;
  double nextTapAt_ = 0;
  double nextShotAt_ = 0;
  bool regrip_ = false;
  engine::Vec2 regripToward_{0, 0};

  // Aiming state.
  uint32_t targetId_ = 0;
  double sampleTime_ = -1;
  uint32_t sampleTarget_ = 0;
  engine::Vec2 sampleError_{0, 0};
  engine::Vec2 drift_{0, 0};  // the target's own motion on screen, px/s
  bool sampleScoped_ = false;
};

}  // namespace app::autoplay
