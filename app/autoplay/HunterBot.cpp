#include "app/autoplay/HunterBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "app/autoplay/Grip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/zombieManager.h"

namespace app::autoplay {

using engine::Time;
using engine::Vec2;

namespace {

constexpr double kTapHold = 0.08;  // a tap's touch lasts this long
constexpr double kTapGap = 0.26;   // after a release, before the right thumb's next tap
constexpr double kShotGap = 0.3;   // between two shots
constexpr double kMenuGap = 0.6;   // between two taps on panels
constexpr double kAir = 0.1;       // the left thumb stays up at least this long
constexpr float kDeadZone = 1.5f;  // pixels of aim error not worth a slide
constexpr double kLearnSpacing = 0.15;
constexpr float kMaxDrift = 600;       // px/s of a target's own motion worth leading
constexpr float kZoomRadius = 0.22f;   // of the screen height: close enough to raise the scope
constexpr float kCrateHealth = 0.75f;  // below this share of health the crate is worth a shot
constexpr double kBoardLook = 1.5;     // seconds on the leaderboard before the run ends
constexpr double kOverWait = 20;       // on the game-over panel before giving up

}  // namespace

HunterBot::HunterBot(HunterConfig config)
    : config_(std::move(config)),
      memory_(config_.skill.reaction),
      drag_(config_.skill.dragSpeed, 0),
      tap_(config_.skill.dragSpeed, 1) {
  // A player's first guess of the phone's sensitivity, corrected from what it sees.
  aim_.gain = {0.4f, 0.4f};
}

HunterBot::~HunterBot() {
  if (hook_) engine::Engine::RemoveHook(hook_);
}

void HunterBot::Attach() {
  if (hook_) return;
  hook_ = engine::Engine::AddHook(engine::Engine::Phase::FrameEnd, [this] { Tick(); });
}

double HunterBot::RealtimeFactor() const { return clock_.Factor(Time::unscaledTime); }

HunterRecord HunterBot::Record() const {
  HunterRecord r = record_;
  game::GameManagerSurvival* gm = game::GameManagerSurvival::Instance.get();
  if (!done_ && gm && gm == watched_.get()) {
    // The live run, as it stands.
    r.kills = gm->totalKill;
    r.hostages = static_cast<int>(gm->hostagePoint.size());
    r.seconds = gm->currentTime;
    r.difficultyHostage = gm->difficultyHostage;
    r.difficultyZombie = gm->difficultyZombie;
    r.difficultySpeed = gm->difficultySpeed;
    r.difficultyHelecopter = gm->difficultyHelecopter;
    if (auto* p = game::PlayerManager::PlayerManagerInstance.get()) {
      r.shots = p->shots();
      r.hits = p->hits();
      r.slowMotionKills = p->slowMotionKills();
    }
    if (auto* h = game::HelecopterManager::Instance.get()) r.cratesTaken = h->cratesTaken();
    r.frames = Time::frameCount - runStartFrame_;
    if (runStartWall_ >= 0 && r.frames > 0)
      r.wallMsPerFrame = (WallNow() - runStartWall_) * 1000.0 / static_cast<double>(r.frames);
  }
  return r;
}

void HunterBot::Tick() {
  double now = Time::unscaledTime;
  clock_.Start(now);
  if (done_) return;
  KeepScore(now);
  if (done_) return;
  memory_.Push(eyes_.Look(now));
  tapMoved_ = false;
  UpdateTap(now);
  if (const HunterSight* s = memory_.Recall(now)) Decide(*s, now, Time::unscaledDeltaTime);
  drag_.Forget(now - 5);
}

// ---- score keeping (the world as it is; never used to decide) -------------------------------

void HunterBot::KeepScore(double now) {
  game::GameManagerSurvival* gm = game::GameManagerSurvival::Instance.get();
  if (gm != watched_.get()) {
    // A survival scene came up (or went).
    watched_ = gm;
    started_ = false;
  }
  if (!gm) return;
  if (!started_ && gm->isTimeCount) {
    started_ = true;
    runStartWall_ = WallNow();
    runStartFrame_ = Time::frameCount;
    if (gm->restored()) {
      // The continued run as the game holds it now, a frame after it came back.
      HunterRecord& r = record_;
      r.hasRestored = true;
      r.restoredKills = gm->totalKill;
      r.restoredSpawns = gm->totalZombieSpawn;
      r.restoredDamage = gm->currentHit;
      r.restoredTimeOfDay = gm->dayAndNight ? gm->dayAndNight->timeOfDay : 0;
      r.restoredPlayTime = gm->currentTime;
      r.restoredHostages = gm->hostageIndex;
      r.restoredDifficultyHostage = gm->difficultyHostage;
      r.restoredDifficultyZombie = gm->difficultyZombie;
      r.restoredDifficultySpeed = gm->difficultySpeed;
      r.restoredDifficultyHelecopter = gm->difficultyHelecopter;
      r.restoredZombiesAlive = 0;
      if (gm->zombieParent)
        for (engine::Transform* c : gm->zombieParent->children())
          if (auto* z = c->gameObject()->GetComponent<game::zombieManager>(); z && !z->isDead)
            ++r.restoredZombiesAlive;
    }
  }
  if (started_ && gm->IsOver() && !record_.gameOver) {
    record_.gameOver = true;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: game over at %d kills, %d hostages, %.0f s",
                  gm->totalKill, static_cast<int>(gm->hostagePoint.size()), gm->currentTime);
    engine::Log::Info(line);
  }
  if (record_.gameOver && !gm->IsOver() && gm->isReviving && !record_.revived) {
    record_.revived = true;
    record_.revivedAtFrame = Time::frameCount;
    record_.gameOver = false;  // the run goes on; a second end counts again
    engine::Log::Info("autoplay: revived");
  }
  if (started_ && !record_.reachedMilestone && gm->totalKill >= HunterRecord::kMilestone) {
    record_.reachedMilestone = true;
    record_.hostagesAtMilestone = static_cast<int>(gm->hostagePoint.size());
    record_.secondsAtMilestone = gm->currentTime;
    record_.realtimeFactorAtMilestone = RealtimeFactor();
  }
  if (started_ && gm->currentTime > config_.runCap && !gm->IsOver()) {
    engine::Log::Warning("autoplay: the run passed its cap of " +
                         std::to_string(static_cast<int>(config_.runCap)) + " s; stopped");
    Finish("time cap");
    return;
  }
  if (boardAt_ >= 0 && now - boardAt_ > kBoardLook) {
    Finish("");
    return;
  }
  if (overSince_ >= 0 && now - overSince_ > kOverWait && gm->IsOver()) {
    engine::Log::Warning("autoplay: the game-over panel offered no way on");
    Finish("stuck on the game-over panel");
  }
}

void HunterBot::Finish(const std::string& note) {
  if (done_) return;
  record_ = Record();
  record_.note = note;
  done_ = true;
  clock_.Finish(Time::unscaledTime);
  Release(Time::unscaledTime);
  char line[200];
  std::snprintf(line, sizeof line,
                "autoplay: survival done, %d kills, %d hostages, %.0f s, %d shots, %d hits",
                record_.kills, record_.hostages, record_.seconds, record_.shots, record_.hits);
  engine::Log::Info(line);
  if (config_.quitWhenDone) engine::Application::Quit();
}

// ---- acting ---------------------------------------------------------------------------------

void HunterBot::Release(double now) {
  if (drag_.down()) drag_.Release(now);
  if (tap_.down()) tap_.Release(now);
  tapping_ = false;
}

void HunterBot::UpdateTap(double now) {
  if (tapping_ && now >= tapReleaseAt_) {
    tap_.Release(now);
    tapMoved_ = true;
    tapping_ = false;
    // The button acts once its release has played out: no new press before.
    nextTapAt_ = std::max(nextTapAt_, now + kTapGap);
  }
}

bool HunterBot::Tap(const HunterSight& s, const std::string& role, double now) {
  const ButtonSight* b = s.Button(role);
  if (!b || !b->usable || !b->tappable || tapping_ || now < nextTapAt_) return false;
  tap_.Press(b->rect.center(), now);
  tapMoved_ = true;
  tapping_ = true;
  tapReleaseAt_ = now + kTapHold;
  return true;
}

void HunterBot::Decide(const HunterSight& s, double now, float dt) {
  if (tapping_) return;
  game::GameManagerSurvival* gm = watched_.get();
  if (!gm || s.videoShowing) {
    if (drag_.down()) drag_.Release(now);
    return;
  }
  if (config_.trace && Time::frameCount % 60 == 0) {
    std::string buttons;
    for (const auto& b : s.buttons)
      buttons += " " + b.role + (b.tappable ? "" : "(covered)") + (b.usable ? "" : "(off)");
    engine::Log::Info(std::string("autoplay trace: sees") + (s.guide ? " guide" : "") +
                      (s.start ? " start" : "") + (s.saved ? " saved-run" : "") +
                      (s.playing ? " playing" : "") + (s.scoped ? " scoped" : "") +
                      (s.gameOver ? " game-over" : "") + ", " + std::to_string(s.targets.size()) +
                      " targets, health " + std::to_string(s.health) + ", cartridges " +
                      std::to_string(s.cartridges) + ", controls:" + buttons);
  }
  if (s.gameOver) return Over(s, now);
  overSince_ = -1;
  if (s.guide) {
    if (Tap(s, "guideOk", now)) nextTapAt_ = now + kMenuGap;
    return;
  }
  if (s.saved) {
    record_.continueOffered = true;
    bool take = config_.continueRun;
    if (Tap(s, take ? "continue" : "newGame", now)) {
      record_.continued = take;
      nextTapAt_ = now + kMenuGap;
      engine::Log::Info(std::string("autoplay: the saved run is offered; ") +
                        (take ? "continuing it" : "starting a new one"));
    }
    return;
  }
  if (s.start) {
    if (Tap(s, "play", now)) {
      nextTapAt_ = now + kMenuGap;
      if (config_.continueRun) engine::Log::Info("autoplay: no saved run is offered; a new run");
    }
    return;
  }
  if (s.paused) {
    Tap(s, "resume", now);
    return;
  }
  if (!s.playing) {
    // A camera view or a slow-motion kill: hands off.
    if (drag_.down()) drag_.Release(now);
    return;
  }
  Play(s, now, dt);
}

void HunterBot::Over(const HunterSight& s, double now) {
  if (drag_.down()) drag_.Release(now);
  if (overSince_ < 0) overSince_ = now;
  if (config_.watchAds && !videoTried_) {
    const ButtonSight* revive = s.Button("revive");
    if (revive && revive->tappable) {
      if (Tap(s, "revive", now)) {
        videoTried_ = true;
        engine::Log::Info("autoplay: watching the revive video");
      }
      return;
    }
  }
  if (boardAt_ < 0 && Tap(s, "leaderboard", now)) {
    boardAt_ = now;
    record_.leaderboardOpened = true;
  }
}

const HunterTarget* HunterBot::Choose(const HunterSight& s) {
  // The crate when the hostages are hurt; else the zombie closest to a hostage, biters first.
  // Only what the eyes can see counts; one in sight beats one behind a wall.
  auto score = [&](const HunterTarget& t) {
    float aim = glm::length(t.sight.screen - s.crosshair) / std::max(1.0f, s.screenSize.y);
    float v = t.crate ? (s.health < kCrateHealth ? -30.0f : 1e6f)
                      : t.threat * 0.5f - (t.biting ? 15.0f : 0.0f);
    v += aim * 12;
    if (!t.sight.inSight) v += t.sight.onScreen ? 40.0f : 25.0f;
    return v;
  };
  const HunterTarget* best = nullptr;
  for (const auto& t : s.targets)
    if (!best || score(t) < score(*best)) best = &t;
  const HunterTarget* current = targetId_ ? s.Target(targetId_) : nullptr;
  // Stay with the one being aimed at while it is in sight and nothing much worse happens.
  if (current && current->sight.inSight && best && score(*current) < score(*best) + 8)
    best = current;
  if (best && best->sight.id != targetId_) {
    targetId_ = best->sight.id;
    sampleTime_ = -1;
    drift_ = {0, 0};
  }
  return best;
}

void HunterBot::Learn(const HunterSight& s, const HunterTarget& t) {
  Vec2 e = t.sight.screen - s.crosshair;
  if (!t.sight.onScreen) {
    sampleTime_ = -1;
    return;
  }
  if (sampleTime_ < 0 || sampleTarget_ != t.sight.id || s.time < sampleTime_ ||
      sampleScoped_ != s.scoped) {
    sampleTime_ = s.time;
    sampleTarget_ = t.sight.id;
    sampleError_ = e;
    sampleScoped_ = s.scoped;
    return;
  }
  if (s.time - sampleTime_ < kLearnSpacing) return;
  Vec2 slid = drag_.SlidBetween(sampleTime_, s.time);
  bool still = glm::length(drift_) < 25;
  aim_.Learn(sampleError_, e, slid, still);
  Vec2 drift = ((e - sampleError_) + aim_.gain * slid) / static_cast<float>(s.time - sampleTime_);
  if (glm::length(drift) > kMaxDrift) drift *= kMaxDrift / glm::length(drift);
  drift_ = drift_ * 0.5f + drift * 0.5f;
  sampleTime_ = s.time;
  sampleError_ = e;
}

bool HunterBot::InDragZone(const HunterSight& s, Vec2 p) const {
  Vec2 size = s.screenSize;
  if (p.x < 0.12f * size.x || p.x > 0.62f * size.x || p.y < 0.18f * size.y || p.y > 0.78f * size.y)
    return false;
  // Never onto a control it can see.
  for (const auto& b : s.buttons)
    if (b.rect.Contains(p)) return false;
  return true;
}

Vec2 HunterBot::GripSpot(const HunterSight& s, Vec2 towards) const {
  Vec2 size = s.screenSize;
  return GripSpotIn({0.37f * size.x, 0.48f * size.y}, {0.23f * size.x, 0.28f * size.y}, 0.85f,
                    towards, [&](Vec2 p) { return InDragZone(s, p); });
}

void HunterBot::Play(const HunterSight& s, double now, float dt) {
  const HunterTarget* t = Choose(s);
  if (!t) {
    if (drag_.down()) drag_.Release(now);
    return;
  }
  Learn(s, *t);
  // Where it is by now: its own motion since the sight, less what the thumb has turned.
  Vec2 error = aim_.PredictError(t->sight.screen - s.crosshair, drag_.SlidSince(s.time)) +
               drift_ * static_cast<float>(now - s.time);
  float radius = kZoomRadius * s.screenSize.y;
  bool ready = s.cartridges > 0;
  bool reloading = s.cartridges == 0;
  if (config_.trace && Time::frameCount % 30 == 0) {
    char line[240];
    std::snprintf(line, sizeof line,
                  "autoplay trace: target %u%s%s at %.0f m error (%.0f, %.0f) width %.1f gain "
                  "(%.2f, %.2f) scoped %d cartridges %d health %.2f",
                  t->sight.id, t->crate ? " crate" : "", t->sight.inSight ? "" : " hidden",
                  t->sight.depth, error.x, error.y, t->halfWidth, aim_.gain.x, aim_.gain.y,
                  s.scoped, s.cartridges, s.health);
    engine::Log::Info(line);
  }

  // The right thumb: raise the scope when the target is near, fire when it is under the
  // crosshair.
  if (!tapping_) {
    float tolerance = std::max(2.0f, 0.55f * t->halfWidth);
    bool onTarget =
        t->sight.inSight && std::fabs(error.x) < tolerance && std::fabs(error.y) < tolerance * 1.8f;
    if (!s.scoped && ready && !reloading && glm::length(error) < radius && t->sight.inSight) {
      if (Tap(s, "zoom", now)) nextTapAt_ = now + 0.55;
    } else if (s.scoped && ready && onTarget && now >= nextShotAt_) {
      if (Tap(s, "shoot", now)) nextShotAt_ = now + kShotGap;
    }
  }

  // The left thumb: slide the view onto the target.
  Vec2 want = aim_.DragFor(error);
  if (!drag_.down()) {
    if (drag_.SinceChange(now) < kAir || tapMoved_) return;
    drag_.Press(GripSpot(s, regrip_ ? regripToward_ : want), now);
    regrip_ = false;
    return;
  }
  if (glm::length(want) < kDeadZone) return;
  // Not while the other thumb lands or lifts: the game takes one finger's change a frame on the
  // primary pointer, and a slide held back would arrive doubled in the next.
  if (tapMoved_) return;
  Vec2 goal = drag_.position() + want;
  Vec2 step = Thumb::LimitStep(drag_.position(), goal, drag_.maxSpeed() * dt);
  if (!InDragZone(s, step)) {
    regrip_ = true;
    regripToward_ = want;
    drag_.Release(now);
    return;
  }
  drag_.SlideToward(goal, dt, now);
}

}  // namespace app::autoplay
