#include "app/autoplay/IslandBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "app/autoplay/Grip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyBase.h"
#include "game/island/AmmoBox.h"
#include "game/island/BoatManager.h"
#include "game/island/HealthPack.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandMachineGun.h"
#include "game/island/IslandWave.h"
#include "game/island/hud/HoldControl.h"
#include "game/island/hud/IslandUIManager.h"
#include "game/services/AdManager.h"

namespace app::autoplay {

using engine::Time;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr double kTapHold = 0.1;  // a tap's touch lasts this long
constexpr double kTapGap = 0.6;   // and the next tap comes no sooner than this after it
constexpr double kLandRetry =
    1.5;                        // seconds before a landing tap that came to nothing is tried again
constexpr double kAir = 0.12;   // a thumb is in the air at least this long
constexpr float kDeadZone = 2;  // pixels of aim error not worth a slide
constexpr float kFireWindow = 26;     // pixels from the crosshair at which it opens fire
constexpr float kHoldWindow = 60;     // and beyond which it stops firing
constexpr float kRange = 45;          // metres: enemies further off are not worth the rounds
constexpr float kRangeSlack = 5;      // metres between a figure's feet and where it is aimed at
constexpr int kLowAmmo = 320;         // rounds below which it lands for boxes when it can
constexpr int kEnoughAmmo = 900;      // rounds it tops up to while ashore
constexpr float kLowHealth = 0.5f;    // of health, below which it lands for a pack
constexpr float kCoverHealth = 0.6f;  // below this a hit sends it down behind the shield
constexpr double kHurtMemory = 0.5;
constexpr double kCoverSeconds = 1.5;
constexpr double kCoverRest = 3.0;
constexpr float kMinShoreTime = 12;  // seconds of countdown worth a landing
constexpr float kPickupReach = 26;   // metres from the figure within which it goes for a pickup
constexpr float kWalkSpeed = 6;      // metres per second the figure runs (what it has learnt)
constexpr double kFastAfter = 2;     // seconds with nothing in sight before it speeds up
constexpr double kStuckCheck = 1.2;  // seconds between progress checks while walking
constexpr double kSidestep = 1.0;
constexpr double kVideoWait = 60;  // seconds a revive video may take to lead back into play

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// The control's rectangle, if it is on screen.
bool ControlRect(engine::Component* c, engine::ui::Rect& out) {
  if (!c || !c->isActiveAndEnabled()) return false;
  auto* rt = c->gameObject()->GetComponent<engine::ui::RectTransform>();
  if (!rt) return false;
  out = rt->screenRect();
  return true;
}

bool IsOrUnder(engine::Object* o, engine::Component* c) {
  for (; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == c->gameObject()) return true;
  return false;
}

int ParseInt(const std::string& s, int fallback) {
  try {
    return std::stoi(s);
  } catch (...) {
    return fallback;
  }
}

// "m:ss" in seconds.
float ParseClock(const std::string& s) {
  size_t colon = s.find(':');
  if (colon == std::string::npos) return -1;
  return static_cast<float>(ParseInt(s.substr(0, colon), 0) * 60 +
                            ParseInt(s.substr(colon + 1), 0));
}

Vec3 Flat(Vec3 v) {
  v.y = 0;
  float n = glm::length(v);
  return n > 1e-4f ? v / n : Vec3(0, 0, 0);
}

}  // namespace

const std::vector<ButtonRole>& IslandBot::Roles() {
  static const std::vector<ButtonRole> roles = {
      {"deploy", {"DeployButton"}, {{"OnDeploy", ""}}},
      {"speed", {"SpeedButton"}, {{"OnSpeed", ""}}},
      {"revive", {"ReviveButton"}, {{"OnReviveButton", ""}}},
      {"retry", {"RetryButton", "NoThanksButton"}, {{"OnRestartButton", ""}}},
      {"home", {"HomeButton"}, {{"OnHomeButton", ""}}},
      {"pause", {"PauseButton"}, {{"OnPauseButton", ""}}},
      {"resume", {"ResumeButton"}, {{"OnResumeButton", ""}}},
  };
  return roles;
}

IslandBot::IslandBot(IslandConfig config)
    : config_(std::move(config)),
      eyes_(Roles()),
      memory_(config_.skill.reaction),
      aim_(config_.skill.dragSpeed, 0),
      fire_(config_.skill.dragSpeed, 1),
      tap_(config_.skill.dragSpeed, 2) {
  // A first guess at how far a drag turns the view; the eyes correct it.
  aimer_.model.gain = {0.5f, 0.5f};
  // The island screen's controls are all in its scene from the start.
  eyes_.KeepControlsFor(5);
  eyes_.AimAtFirstLargestHitBox();
}

IslandBot::~IslandBot() {
  if (hook_) engine::Engine::RemoveHook(hook_);
}

void IslandBot::Attach() {
  if (hook_) return;
  hook_ = engine::Engine::AddHook(engine::Engine::Phase::FrameEnd, [this] { Tick(); });
}

double IslandBot::RealtimeFactor() const { return clock_.Factor(Time::unscaledTime); }

void IslandBot::Tick() {
  double now = Time::unscaledTime;
  clock_.Start(now);
  if (done_) return;
  KeepScore(now);
  if (done_ || !watched_) return;
  // Eyes at 20 looks a second: plenty for a reaction of a quarter second or more.
  if (++looked_ >= 3 || memory_.size() == 0) {
    looked_ = 0;
    memory_.Push(Look(now));
  }
  if (tapping_ && now >= tapReleaseAt_) {
    tap_.Release(now);
    tapping_ = false;
    nextTapAt_ = now + kTapGap;
  }
  if (const IslandSight* s = memory_.Recall(now)) Decide(*s, now, Time::unscaledDeltaTime);
  aim_.Forget(now - 5);
}

// ---- score keeping (never used to decide) ---------------------------------------------------

void IslandBot::Finish(const std::string& why, double now) {
  if (done_) return;
  done_ = true;
  score_.end = why;
  clock_.Finish(now);
  LetGo(now);
  tap_.Release(now);
  game::IslandGameManager* gm = watched_.get();
  char line[200];
  std::snprintf(line, sizeof line,
                "autoplay: island run over (%s): tour %d, %d islands passed, %d kills, %.0f s",
                why.c_str(), gm ? gm->tour() : 0, gm ? gm->islandsPassed() : 0,
                gm ? gm->totalEnemyKill : 0, score_.seconds);
  engine::Log::Info(line);
  if (config_.quitWhenDone) engine::Application::Quit();
}

void IslandBot::KeepScore(double now) {
  game::IslandGameManager* gm = game::IslandGameManager::Instance.get();
  if (!gm || gm->refused()) {
    if (watched_ && !gm) return Finish("the island scene went away", now);
    if (waitingSince_ < 0) waitingSince_ = now;
    // The run starts in "IslandMode" (app/Options); from any other scene the harness loads it.
    if (!sceneAsked_ && now - waitingSince_ > 0.5 && !engine::SceneManager::IsLoading()) {
      engine::Scene* scene = engine::SceneManager::GetActiveScene();
      if (!scene || scene->name() != "IslandMode") {
        engine::Log::Info("autoplay: loading IslandMode");
        engine::SceneManager::LoadScene("IslandMode");
      }
      sceneAsked_ = true;
    }
    if (now - waitingSince_ > config_.sceneWait) {
      engine::Log::Warning("autoplay: no island scene came up within " +
                           std::to_string(static_cast<int>(config_.sceneWait)) + " s");
      Finish("no scene", now);
    }
    return;
  }
  if (gm != watched_.get()) {
    watched_ = gm;
    runStart_ = Time::time;
    score_ = IslandScore{};
    score_.started = true;
    score_.startAmmo = gm->ammoCount;
    score_.startHealth = gm->playerHp;
    lastTour_ = gm->tour();
    lastAmmo_ = gm->ammoCount;
    aimer_.Reset();
    fireControl_ = engine::Object::FindObjectOfType<game::HoldControl>(true);
    stick_ = engine::Object::FindObjectOfType<engine::ui::FixedJoystick>(true);
    auto* gun = engine::Object::FindObjectOfType<game::IslandMachineGun>(true);
    gun_ = gun;
    shotMask_ = gun ? int(gun->shotMask) : engine::Physics::DefaultRaycastLayers;
  }
  score_.seconds = Time::time - runStart_;
  if (gm->ammoCount < lastAmmo_) score_.shots += lastAmmo_ - gm->ammoCount;
  if (gm->ammoCount > lastAmmo_) ++score_.boxes;
  lastAmmo_ = gm->ammoCount;
  if (lastHealthSeen_ >= 0 && gm->playerHp > lastHealthSeen_ + 1e-3f && !gm->isGameOver() &&
      score_.reviveTried == gm->isReviving)
    ++score_.packs;
  lastHealthSeen_ = gm->playerHp;
  if (gm->tour() != lastTour_) {
    lastTour_ = gm->tour();
    score_.tours.push_back({gm->tour(), score_.seconds, gm->totalEnemyKill, gm->ammoCount,
                            gm->playerHp, gm->enemyHpUp, gm->getAmmoCount});
    engine::Log::Info("autoplay: tour " + std::to_string(gm->tour()) + " begins after " +
                      std::to_string(static_cast<int>(score_.seconds)) + " s, " +
                      std::to_string(gm->totalEnemyKill) + " kills");
  }
  if (score_.seconds > config_.timeCap) return Finish("time cap", now);
}

// ---- seeing ---------------------------------------------------------------------------------

IslandSight IslandBot::Look(double now) {
  IslandSight s;
  s.time = now;
  s.view = eyes_.Look(now);
  game::IslandGameManager* gm = watched_.get();
  game::IslandUIManager* ui = game::IslandUIManager::Instance.get();
  if (!gm || !ui) return s;
  s.running = true;
  s.lost = Shown(ui->loosePanel.get());
  s.onFoot = Shown(ui->inIslandUI.get());
  if (ui->ammoCountText) s.ammo = ParseInt(ui->ammoCountText->text, -1);
  engine::ui::UiImage* bar =
      s.onFoot ? gm->playerIslandHealthFill.get() : gm->playerBoatHealthFill.get();
  if (bar) s.health = bar->fillAmount;
  if (ui->timeToMoveBoatText && Shown(ui->timeToMoveBoatText->gameObject()))
    s.countdown = ParseClock(ui->timeToMoveBoatText->text);
  if (ui->speedFill) s.fast = ui->speedFill->fillAmount > 0.6f;
  // The fire control and the joystick, where nothing covers them.
  bool fire = ControlRect(fireControl_.get(), s.fire);
  bool stick = s.onFoot && ControlRect(stick_.get(), s.stick);
  auto tops = engine::ui::EventSystem::RaycastTops({s.fire.center(), s.stick.center()});
  s.fireSeen = fire && IsOrUnder(tops[0], fireControl_.get());
  s.stickSeen = stick && IsOrUnder(tops[1], stick_.get());
  engine::Camera* cam = engine::Camera::main();
  if (!s.onFoot) {
    int mask = shotMask_;
    engine::Object* boat = game::BoatManager::Instance && game::BoatManager::Instance->playerBoat
                               ? game::BoatManager::Instance->playerBoat->gameObject()
                               : nullptr;
    // Enemies well past the range are left out before the eyes trace a line to each.
    Vec3 eye = cam ? cam->transform().position() : Vec3(0);
    Vec3 ahead = cam ? cam->transform().forward() : Vec3(0);
    std::vector<game::EnemyBase*> living;
    for (auto& island : gm->islandData)
      for (auto& w : island.enemyWaves)
        if (w)
          for (auto& e : w->enemyControlList)
            if (e && glm::dot(e->transform().position() - eye, ahead) <= kRange + kRangeSlack)
              living.push_back(e.get());
    eyes_.LookAtEnemies(s.view, cam, mask, boat, living);
    std::erase_if(s.view.targets, [](const TargetSight& t) { return t.depth > kRange; });
    // Seen over the gun's shield, an enemy ducked behind sandbags is still out of the gun's
    // line: what stands between the muzzle and it counts.
    if (game::IslandMachineGun* gun = gun_.get(); gun && gun->firePos) {
      Vec3 muzzle = gun->firePos->position();
      for (TargetSight& t : s.view.targets) {
        if (!t.inSight) continue;
        Vec3 to = t.world - muzzle;
        float dist = glm::length(to);
        engine::RaycastHit hit;
        if (dist > 1e-3f && engine::Physics::Raycast(muzzle, to / dist, hit, dist - 0.05f, mask))
          if (!hit.gameObject()->GetComponentInParent<game::EnemyBase>()) t.inSight = false;
      }
    }
    return s;
  }
  if (cam) {
    s.camRight = Flat(cam->transform().right());
    s.camForward = Flat(cam->transform().forward());
  }
  if (gm->playerIsland) s.figure = gm->playerIsland->transform.position();
  if (game::BoatManager* b = game::BoatManager::Instance.get(); b && b->playerBoat)
    s.boat = b->playerBoat->position();
  // The pickups lie under their parents in the scene.
  for (auto [parent, ammo] :
       {std::pair{gm->ammoBoxParrent.get(), true}, std::pair{gm->healthPackParrent.get(), false}})
    if (parent)
      for (engine::Transform* t : parent->children())
        if (t->gameObject()->activeInHierarchy() && !t->gameObject()->IsDestroying())
          s.pickups.push_back({t->position(), ammo});
  return s;
}

// ---- acting ---------------------------------------------------------------------------------

void IslandBot::LetGo(double now) {
  fire_.Release(now);
  aim_.Release(now);
}

bool IslandBot::Settled(double now) const {
  return aim_.SinceChange(now) > 0 && fire_.SinceChange(now) > 0 && tap_.SinceChange(now) > 0;
}

bool IslandBot::Tap(const IslandSight& s, const std::string& role, double now) {
  const ButtonSight* b = s.view.Button(role);
  if (!b || !b->usable || !b->tappable || tapping_ || tap_.down()) return false;
  if (now < nextTapAt_ || tap_.SinceChange(now) < kAir || !Settled(now)) return false;
  tap_.Press(b->rect.center(), now);
  tapping_ = true;
  tapReleaseAt_ = now + kTapHold;
  return true;
}

void IslandBot::Decide(const IslandSight& s, double now, float dt) {
  if (!s.running || s.time < clock_.startGame()) return;
  if (s.view.videoShowing) {
    LetGo(now);
    return;
  }
  if (s.lost) return Lost(s, now);
  if (s.onFoot != wasOnFoot_) {
    // Landed or back aboard: the thumbs start afresh on the new controls.
    if (s.onFoot) ++score_.landings;
    LetGo(now);
    wasOnFoot_ = s.onFoot;
    return;
  }
  if (s.onFoot)
    Ashore(s, now, dt);
  else
    Aboard(s, now, dt);
}

void IslandBot::Lost(const IslandSight& s, double now) {
  LetGo(now);
  if (config_.watchAds && !score_.reviveTried) {
    if (Tap(s, "revive", now)) {
      score_.reviveTried = true;
      reviveAt_ = now;
    }
    return;
  }
  // The run is over for the score (a retry would be another run): at once without a revive to
  // come, else once the video has had its time and led nowhere.
  if (!score_.reviveTried || watched_->isReviving || now - reviveAt_ > kVideoWait)
    Finish("dead", now);
}

bool IslandBot::InDragZone(const IslandSight& s, Vec2 p) const {
  Vec2 size = s.view.screenSize;
  if (p.x < 0.2f * size.x || p.x > 0.72f * size.x || p.y < 0.22f * size.y || p.y > 0.78f * size.y)
    return false;
  // Not onto a control it can see.
  if (s.fireSeen && s.fire.Contains(p)) return false;
  return std::none_of(s.view.buttons.begin(), s.view.buttons.end(),
                      [p](const ButtonSight& b) { return b.rect.Contains(p); });
}

Vec2 IslandBot::GripSpot(const IslandSight& s, Vec2 towards) const {
  Vec2 size = s.view.screenSize;
  return GripSpotIn({0.46f * size.x, 0.5f * size.y}, {0.24f * size.x, 0.26f * size.y}, 0.8f,
                    towards, [&](Vec2 p) { return InDragZone(s, p); });
}

void IslandBot::Aboard(const IslandSight& s, double now, float dt) {
  if (s.health < lastHealth_ - 1e-4f) hurtAt_ = s.time;
  lastHealth_ = s.health;
  // Land for rounds or health when this stop allows it and waits long enough.
  bool needs = (s.ammo >= 0 && s.ammo < kLowAmmo) || s.health < kLowHealth;
  const ButtonSight* deploy = s.view.Button("deploy");
  if (needs && deploy && deploy->tappable && s.countdown >= kMinShoreTime) {
    LetGo(now);
    // The button answers after its release motion, and the bot sees that a reaction time
    // later: no second tap on it before then.
    if (now - landedAt_ > kLandRetry && Tap(s, "deploy", now)) landedAt_ = now;
    return;
  }
  // Hurt and under fire: down behind the shield for a moment (the enemies' bursts pass over).
  if (s.health < kCoverHealth && s.time - hurtAt_ < kHurtMemory && now >= nextCoverAllowed_) {
    coverUntil_ = now + kCoverSeconds;
    nextCoverAllowed_ = coverUntil_ + kCoverRest;
    ++score_.covers;
  }
  if (now < coverUntil_) {
    LetGo(now);
    return;
  }
  // Nothing left to fire: standing up would only show itself.
  if (s.ammo == 0) {
    LetGo(now);
    return;
  }
  const TargetSight* t = aimer_.Choose(s.view, now);
  if (!t) {
    LetGo(now);
    if (noTargetSince_ < 0) noTargetSince_ = now;
    // Nothing to fight: on to the next stop at speed.
    if (!s.fast && s.countdown < 0 && now - noTargetSince_ > kFastAfter) Tap(s, "speed", now);
    return;
  }
  noTargetSince_ = -1;
  if (s.fast && t->onScreen) Tap(s, "speed", now);
  aimer_.Learn(s.view, *t, aim_);
  Vec2 error = aimer_.Error(s.view, *t, aim_, now);
  Vec2 want = aimer_.model.DragFor(error);
  if (config_.trace && Time::frameCount % 30 == 0) {
    char line[240];
    std::snprintf(line, sizeof line,
                  "autoplay trace: target %u at %.0f m error (%.0f, %.0f) gain (%.2f, %.2f) "
                  "ammo %d health %.2f fire %s",
                  t->id, t->depth, error.x, error.y, aimer_.model.gain.x, aimer_.model.gain.y,
                  s.ammo, s.health, fire_.down() ? "held" : "off");
    engine::Log::Info(line);
  }
  // The trigger: held while the crosshair is on the target (and the aiming thumb is down, so
  // the view still answers to it).
  float off = glm::length(error);
  bool canFire = aim_.down() && s.fireSeen && s.ammo > 0 && t->inSight;
  if (canFire && !fire_.down() && off < kFireWindow && fire_.SinceChange(now) >= kAir &&
      Settled(now))
    fire_.Press(s.fire.center(), now);
  else if (fire_.down() && (!canFire || off > kHoldWindow))
    fire_.Release(now);
  if (!aim_.down()) {
    if (aim_.SinceChange(now) < kAir || fire_.down() || !Settled(now)) return;
    aim_.Press(GripSpot(s, regrip_ ? regripToward_ : want), now);
    regrip_ = false;
    return;
  }
  if (glm::length(want) < kDeadZone || !Settled(now)) return;
  Vec2 goal = aim_.position() + want;
  Vec2 step = Thumb::LimitStep(aim_.position(), goal, aim_.maxSpeed() * dt);
  if (!InDragZone(s, step)) {
    // Out of room: both thumbs up, the aiming one goes down again further back (first, so the
    // view answers to it).
    regrip_ = true;
    regripToward_ = want;
    LetGo(now);
    return;
  }
  aim_.SlideToward(goal, dt, now);
}

void IslandBot::Ashore(const IslandSight& s, double now, float dt) {
  fire_.Release(now);
  if (!s.stickSeen) return;
  // Where to: a box while rounds are short, a pack while hurt, else the boat; back to the boat
  // in time for its departure.
  float toBoat = glm::length(Vec3(s.boat.x - s.figure.x, 0, s.boat.z - s.figure.z));
  bool late = s.countdown >= 0 && s.countdown < toBoat / kWalkSpeed + 4;
  Vec3 goal = s.boat;
  if (!late) {
    float best = kPickupReach;
    for (const auto& p : s.pickups) {
      bool wanted = p.ammo ? (s.ammo < kEnoughAmmo) : (s.health < 0.95f);
      float d = glm::length(Vec3(p.at.x - s.figure.x, 0, p.at.z - s.figure.z));
      if (wanted && d < best) {
        best = d;
        goal = p.at;
      }
    }
  }
  Vec3 way = Flat(goal - s.figure);
  Vec2 dir{glm::dot(way, s.camRight), glm::dot(way, s.camForward)};
  if (glm::length(dir) < 1e-3f) dir = {0, 1};
  dir = glm::normalize(dir);
  // Stuck against something: step aside for a moment.
  if (lastSpotAt_ < 0 || now - lastSpotAt_ > kStuckCheck) {
    if (lastSpotAt_ >= 0 && aim_.down() && glm::length(s.figure - lastSpot_) < 0.8f) {
      sidestepUntil_ = now + kSidestep;
      sidestepSign_ = -sidestepSign_;
    }
    lastSpot_ = s.figure;
    lastSpotAt_ = now;
  }
  if (now < sidestepUntil_) dir = glm::normalize(dir + sidestepSign_ * 1.5f * Vec2(-dir.y, dir.x));
  Vec2 centre = s.stick.center();
  float radius = 0.5f * std::min(s.stick.width, s.stick.height);
  if (!aim_.down()) {
    if (aim_.SinceChange(now) >= kAir && Settled(now)) aim_.Press(centre, now);
    return;
  }
  if (Settled(now)) aim_.SlideToward(centre + dir * radius * 0.85f, dt, now);
}

}  // namespace app::autoplay
