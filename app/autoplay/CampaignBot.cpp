/*
 * Plays a range of campaign levels by touch and keeps a record of how each went. Tick is the
 * heart: KeepScore reads the live game objects, then a fresh sight goes into memory_, and Decide
 * acts on an older sight recalled from it. Decide passes control by game state to the shop,
 * supply, fight or result step, and these act through thumb_. Both halves share nextLevel_ and
 * watch_: Finish closes the watch and advances nextLevel_, and PointAt writes a level into the
 * settings that the next scene load reads. Prepare therefore has to run before the first level
 * scene loads.
 */
#include "app/autoplay/CampaignBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "app/autoplay/Grip.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/JeepCar.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/enemies/EnemyHealth.h"
#include "game/save/SaveLoadSystem.h"

namespace app::autoplay {

using engine::Time;
using engine::Vec2;
using GS = game::GameManager::GAME_STATE;

namespace {

constexpr double kTapHold = 0.1;       // a tap's touch lasts this long
constexpr double kTapGap = 0.75;       // and the next tap comes no sooner than this after it
constexpr double kAir = 0.12;          // the thumb is in the air at least this long
constexpr float kLowHealth = 0.35f;    // below this share of health a hit sends it to cover
constexpr double kHurtMemory = 0.5;    // a hit seen this recently counts as "being shot at"
constexpr double kCoverSeconds = 1.5;  // time spent behind cover each time
constexpr double kCoverRest = 3.0;     // shooting time between two trips behind cover
// Also bounds the wait for a new scene after a level was recorded at a video's tap.
constexpr double kLeaveWait = 20;      // for the next scene after the result screen's tap
constexpr double kDoneWait = 8;        // after the last level, for the record to be saved
constexpr double kResultWait = 40;     // on a result screen (videos included) before giving up
constexpr float kDeadZone = 2;         // pixels of aim error not worth a slide
constexpr double kTapSettle = 0.3;     // after a tap's release, until the screen shows its effect
constexpr int kGunSlots = 4;
constexpr double kShopPatience = 40;  // seconds of one shop visit before it gives up

// The first whole number in a text ("3/4" gives 3, "GET 10 COIN" 10), or -1.
int FirstNumber(const std::string& t) {
  // Starting at a digit skips any sign, so "-5" gives 5; atoi then stops at the first character
  // that is not a digit.
  size_t i = t.find_first_of("0123456789");
  if (i == std::string::npos) return -1;
  return std::atoi(t.c_str() + i);
}

// Like FirstNumber but keeps the fraction, so "x1.5" gives 1.5. A text without digits gives 0,
// which ReadPreview takes as no reading.
float Number(const std::string& t) {
  size_t i = t.find_first_of("0123456789");
  return i == std::string::npos ? 0.0f : static_cast<float>(std::atof(t.c_str() + i));
}

// Takes the state as the plain int a sight carries. These are the two states in which the thumb
// may stay down; in others Decide lifts it.
bool IsFight(int state) {
  return state == static_cast<int>(GS::COVER) || state == static_cast<int>(GS::SHOOTING);
}

}  // namespace

// For an unknown name `out` keeps what it held. The speed sets how long a correction takes: a 300
// pixel slide needs 0.2 s at 1500 pixels per second and 0.5 s at 600.
bool SkillNamed(const std::string& name, Skill& out) {
  if (name == "default") {
    out = Skill{"default", 1500, 0.25};
    return true;
  }
  if (name == "novice") {
    out = Skill{"novice", 600, 0.5};
    return true;
  }
  return false;
}

// The other members read config_, not the parameter, which has been moved from by then. This
// relies on config_ being declared before them in the class.
CampaignBot::CampaignBot(CampaignConfig config)
    : config_(std::move(config)),
      memory_(config_.skill.reaction),
      thumb_(config_.skill.dragSpeed),
      nextLevel_(config_.firstLevel) {}

// The hook's lambda holds `this`, so it has to go before the bot does.
CampaignBot::~CampaignBot() {
  if (hook_) engine::Engine::RemoveHook(hook_);
}

void CampaignBot::Prepare() { PointAt(nextLevel_); }

void CampaignBot::Attach() {
  // A second hook would tick the bot twice a frame, and the destructor could remove only the one
  // whose id was kept.
  if (hook_) return;
  hook_ = engine::Engine::AddHook(engine::Engine::Phase::FrameEnd, [this] { Tick(); });
}

// LastLevel is only ever raised: pointing at level 3 when it holds 7 leaves it at 7.
void CampaignBot::PointAt(int level) {
  engine::Settings::SetInt("CurrentLevel", level);
  if (engine::Settings::GetInt("LastLevel", 0) < level)
    engine::Settings::SetInt("LastLevel", level);
}

double CampaignBot::RealtimeFactor() const { return clock_.Factor(Time::unscaledTime); }

void CampaignBot::Tick() {
  double now = Time::unscaledTime;
  clock_.Start(now);
  if (done_) return;
  KeepScore();
  // KeepScore may just have ended the run and lifted the thumb; going on could press it down
  // again.
  if (done_) return;
  memory_.Push(eyes_.Look(now));
  // Runs whether or not a sight can be recalled, so a tap that is due for release does not stay
  // pressed.
  UpdateTap(now);
  if (const Sight* s = memory_.Recall(now)) Decide(*s, now, Time::unscaledDeltaTime);
  thumb_.Forget(now - 5);
}

// ---- score keeping -------------------------------------------------------------------------

void CampaignBot::KeepScore() {
  // Takes the cases in order: a new level scene, no level scene, waiting to leave, a level already
  // recorded, and last the running level. Shots are counted only in that last case, with a manager
  // and an active watch.
  double now = Time::unscaledTime;
  game::GameManager* gm = game::GameManager::Instance.get();
  // Finish moves nextLevel_ on, so this turns true once the last level is recorded: for levels 3
  // to 5, when nextLevel_ reaches 6.
  auto allDone = [this] { return nextLevel_ > config_.lastLevel; };
  // Ends the run. Tick does nothing once done_ is set, so a thumb still down has to be lifted
  // here.
  auto stop = [this, now] {
    done_ = true;
    clock_.Finish(now);
    if (thumb_.down()) thumb_.Release(now);
    int wins = 0, stars = 0;
    for (const auto& r : records_) {
      wins += r.result == "win";
      stars += r.stars;
    }
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: done, %d of %zu levels won, %d stars", wins,
                  records_.size(), stars);
    engine::Log::Info(line);
    if (config_.quitWhenDone) engine::Application::Quit();
  };

  // A manager other than the remembered one is the sign of a new scene; the same level number
  // played again is noticed too.
  if (gm && gm != watchedManager_.get()) {
    // A level scene came up.
    watchedManager_ = gm;
    waitingSince_ = -1;
    leaving_ = false;
    if (allDone()) return stop();
    // If a scene is replaced while its level is still being watched, the same watch goes on, so a
    // level number does not get two records.
    if (!watch_.active) BeginLevel();
  }
  if (!gm) {
    // A negative value means no wait is running; the first frame without a manager starts it, and
    // a new level scene clears it.
    if (waitingSince_ < 0) waitingSince_ = now;
    if (allDone() && leaving_ && now - leftAt_ > kDoneWait) return stop();
    if (now - waitingSince_ > config_.sceneWait) {
      engine::Scene* scene = engine::SceneManager::GetActiveScene();
      engine::Log::Warning("autoplay: no campaign level came up within " +
                           std::to_string(static_cast<int>(config_.sceneWait)) + " s (scene '" +
                           (scene ? scene->name() : std::string("none")) +
                           "'); the remaining levels count as lost");
      if (watch_.active) Finish("lose", "no level scene");
      // Finish advances nextLevel_, which ends the loop. Each level left gets its own lost record:
      // with nextLevel_ at 5 and a last level of 6, levels 5 and 6 are added.
      while (!allDone()) {
        BeginLevel();
        Finish("lose", "no level scene");
      }
      return stop();
    }
    return;
  }
  if (leaving_) {
    // After the last level 8 s pass and the run stops; after an earlier one 20 s pass and the next
    // level is loaded directly.
    if (now - leftAt_ > (allDone() ? kDoneWait : kLeaveWait)) {
      if (allDone()) return stop();
      Reload("the result screen did not lead to another level");
    }
    return;
  }
  if (!watch_.active) {
    // Recorded at a video's tap; the video never led on either.
    if (now - recordedAt_ > kLeaveWait) Reload("the video did not lead to another level");
    return;
  }

  CountShotsAndHits(*gm);
  int state = static_cast<int>(gm->currentGameState);
  bool ended = gm->currentGameState == GS::WIN || gm->currentGameState == GS::DEAD;
  // Stamps the end once per end state, so time spent on the result screen stays out of the level's
  // seconds and frames. A revival resets endState, and a later end is stamped afresh.
  if (ended && watch_.endState != state) {
    watch_.endState = state;
    watch_.endTime = Time::time;
    watch_.endFrame = Time::frameCount;
    watch_.endWall = WallNow();
    watch_.endUnscaled = now;
    watch_.stars = gm->currentGameState == GS::WIN ? gm->totalStarGet : 0;
  } else if (!ended) {
    watch_.endState = -1;  // revived
  }
  // Counted on the unscaled clock from the moment the scene came up, so time in the shop and on
  // revive videos uses up the cap as well.
  if (!ended && now - watch_.startUnscaled > config_.levelCap) {
    engine::Log::Warning("autoplay: level " + std::to_string(watch_.level) + " still in state " +
                         game::GameManager::StateName(gm->currentGameState) + " after " +
                         std::to_string(static_cast<int>(config_.levelCap)) +
                         " s; counted as lost");
    // Finish comes before Reload because it advances nextLevel_, the level that Reload loads.
    Finish("lose", "time cap");
    if (allDone()) return stop();
    Reload("level over its time cap");
  } else if (ended && now - watch_.endUnscaled > kResultWait) {
    engine::Log::Warning("autoplay: level " + std::to_string(watch_.level) +
                         " ended but its result screen offered no way on");
    Finish(gm->currentGameState == GS::WIN ? "win" : "lose", "stuck on the result screen");
    if (allDone()) return stop();
    Reload("no way on from the result screen");
  }
}

// Resets what belongs to one level. What was learnt in the shop (shopEntry_, carried_, power_,
// nextGunPrice_, allGunsSeen_) is left alone on purpose, since it still holds in the next level.
void CampaignBot::BeginLevel() {
  watch_ = Watch{};
  watch_.active = true;
  watch_.level = nextLevel_;
  watch_.startTime = Time::time;
  watch_.startUnscaled = Time::unscaledTime;
  watch_.startFrame = Time::frameCount;
  watch_.startWall = WallNow();
  videoTried_ = doubleTried_ = false;
  shopDone_ = shopOpened_ = false;
  putBack_ = -1;
  nextProbe_ = 1;
  shopSince_ = -1;
  weaponChosen_ = false;
  gunsBought_ = shopSpent_ = hats_ = 0;
  // Read before the bot has spent anything in this level's shop.
  watch_.coinsAtStart = game::SaveLoadSystem::Instance()->Data->GetCoin();
  aimer_.Reset();
  lastHealth_ = 1;
  // A time far in the past means no hit counts as recent and the first trip to cover is allowed at
  // once.
  hurtAt_ = coverUntil_ = nextCoverAllowed_ = -1e9;
  regrip_ = false;
}

// Infers shots and hits by comparing this frame with the last. A rise in shotDecay while shooting
// is a shot: 0.2 to 1.0 counts, 1.0 to 0.8 does not. The shot is a hit if some enemy or car lost
// health in the same frame, so a frame adds at most one of each.
void CampaignBot::CountShotsAndHits(game::GameManager& gm) {
  bool shot = false;
  game::ShootController* sc = gm.player ? gm.player->shootController.get() : nullptr;
  game::JeepCar* jeep =
      gm.IsVehicleLevel() ? engine::Object::FindObjectOfType<game::JeepCar>() : nullptr;
  if (jeep || sc) {
    // A shot puts the charge back to rest; holding only ever lowers it.
    float d = jeep ? jeep->shotDecay : sc->shotDecay;
    if (gm.currentGameState == GS::SHOOTING && watch_.lastShotDecay >= 0 &&
        d > watch_.lastShotDecay + 1e-6f)
      shot = true;
    // Stored in other states too, so a charge that is reset behind cover is not taken for a shot
    // when shooting resumes. The initial -1 makes the first reading a mere baseline.
    watch_.lastShotDecay = d;
  }
  bool damaged = false;
  std::vector<std::pair<engine::Ref<game::BaseHealth>, float>> seen;
  for (game::BaseHealth* h : engine::Object::FindObjectsOfType<game::BaseHealth>(true)) {
    float hp;
    if (auto* e = engine::ComponentCast<game::EnemyHealth>(h))
      hp = e->health;
    else if (auto* car = engine::ComponentCast<game::CarHealth>(h))
      hp = car->health;
    else
      continue;  // props and missiles are not what the score counts
    // Makes a kill show as lost health whatever the health field holds; from then on it compares 0
    // with 0 and adds nothing.
    if (h->dead) hp = 0;
    // An enemy that has just appeared has no earlier entry, so it cannot count as damaged in its
    // first frame.
    for (const auto& [ref, old] : watch_.enemyHealth)
      if (ref.get() == h && hp < old - 1e-4f) damaged = true;
    seen.push_back({h, hp});
  }
  // Replaced even without a shot, so the comparison spans one frame and older damage is not
  // credited to a later shot.
  watch_.enemyHealth = std::move(seen);
  if (shot) {
    ++watch_.shots;
    if (damaged) ++watch_.hits;
    if (config_.trace) {
      std::string what = "nothing";
      if (engine::Camera* cam = engine::Camera::main()) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(cam->transform().position(), cam->transform().forward(), hit,
                                     500, sc ? int(sc->shotMask) : -1))
          what = hit.gameObject()->name + " at " + std::to_string(hit.distance);
      }
      engine::Log::Info(
          std::string(damaged ? "autoplay trace: shot hit " : "autoplay trace: shot missed ") +
          what);
    }
  }
}

// Does nothing without an active watch, so the continue tap after a video's tap adds no second
// record. Otherwise it stores the record, closes the watch and advances nextLevel_; callers that
// need the next level must allow for that.
void CampaignBot::Finish(const std::string& result, const std::string& note) {
  if (!watch_.active) return;
  LevelRecord r;
  r.level = watch_.level;
  r.result = result;
  // With a stamped end the figures stop there; a level that is cut short is measured up to now.
  bool ended = watch_.endState >= 0;
  double endTime = ended ? watch_.endTime : Time::time;
  long long endFrame = ended ? watch_.endFrame : Time::frameCount;
  double endWall = ended ? watch_.endWall : WallNow();
  r.stars = result == "win" ? watch_.stars : 0;
  r.seconds = endTime - watch_.startTime;
  r.frames = endFrame - watch_.startFrame;
  r.shots = watch_.shots;
  r.hits = watch_.hits;
  r.covers = watch_.covers;
  // Wall time per frame in milliseconds: 12 s over 600 frames gives 20. A level recorded with no
  // scene has no frames and gives 0.
  r.wallMsPerFrame = r.frames > 0 ? (endWall - watch_.startWall) * 1000.0 / r.frames : 0;
  if (game::GameManager* gm = game::GameManager::Instance.get()) {
    r.playedLevel = gm->currentLevel;
    if (!gm->IsVehicleLevel() && gm->player && gm->player->shootController)
      r.gun = gm->player->shootController->activeWeapon;
  }
  r.note = note;
  r.coinsAtStart = watch_.coinsAtStart;
  r.shopSpent = shopSpent_;
  r.gunsBought = gunsBought_;
  r.hats = hats_;
  // A playedLevel of 0 means no manager was there to ask, which is not a mismatch.
  if (r.playedLevel && r.playedLevel != r.level)
    engine::Log::Warning("autoplay: asked for level " + std::to_string(r.level) +
                         " but the scene played level " + std::to_string(r.playedLevel));
  char line[200];
  std::snprintf(line, sizeof line,
                "autoplay: level %d %s, %d stars, %.1f s, %lld frames, %d shots, %d hits", r.level,
                r.result.c_str(), r.stars, r.seconds, r.frames, r.shots, r.hits);
  engine::Log::Info(line);
  records_.push_back(std::move(r));
  watch_.active = false;
  recordedAt_ = Time::unscaledTime;
  ++nextLevel_;
}

void CampaignBot::Reload(const std::string& why) {
  engine::Log::Warning("autoplay: " + why + "; loading level " + std::to_string(nextLevel_) +
                       " directly");
  PointAt(nextLevel_);
  engine::SceneManager::LoadScene("LevelMode");
  // Holds back Decide until a new manager appears, and leftAt_ restarts the wait, so if the old
  // scene stays up the load is tried again.
  leaving_ = true;
  leftAt_ = Time::unscaledTime;
  if (thumb_.down()) thumb_.Release(Time::unscaledTime);
  // Cleared along with the lift; otherwise UpdateTap would later release a touch that is already
  // over.
  tapping_ = false;
}

// ---- acting ---------------------------------------------------------------------------------

void CampaignBot::UpdateTap(double now) {
  // A press at 10.0 s is released in the first frame from 10.1 s on. Counted from that release,
  // the next tap may come after 0.75 s and sights are trusted again after 0.3 s.
  if (tapping_ && now >= tapReleaseAt_) {
    thumb_.Release(now);
    tapping_ = false;
    nextTapAt_ = now + kTapGap;
    // The button's springy release plays before its action runs.
    tapFiredAt_ = now + kTapSettle;
  }
}

bool CampaignBot::Tap(const Sight& s, const std::string& role, double now) {
  return Tap(s.Button(role), now);
}

bool CampaignBot::Tap(const ButtonSight* b, double now) {
  // Starts a tap and returns true only in the frame the press goes down; the release follows in
  // UpdateTap. Callers note their progress on true and simply call again on false. Null is
  // accepted and means the control was not seen.
  if (!b || !b->usable || !b->tappable || tapping_) return false;
  // A thumb held for aiming has to lift first; the tap itself comes in a later call, once kAir has
  // passed.
  if (thumb_.down()) {
    thumb_.Release(now);
    return false;
  }
  if (now < nextTapAt_ || thumb_.SinceChange(now) < kAir) return false;
  thumb_.Press(b->rect.center(), now);
  tapping_ = true;
  tapReleaseAt_ = now + kTapHold;
  return true;
}

void CampaignBot::Decide(const Sight& s, double now, float dt) {
  // Until the eyes have caught up with a new level, what they recall is the old screen.
  if (s.time < watch_.startUnscaled || leaving_ || tapping_) return;
  if (s.videoShowing) {
    if (thumb_.down()) thumb_.Release(now);
    return;
  }
  bool fight = IsFight(s.gameState);
  // The fight may have ended with the thumb still down, and the other states need it free for
  // taps.
  if (!fight && thumb_.down()) thumb_.Release(now);
  if (config_.trace && Time::frameCount % 60 == 0) {
    std::string buttons;
    for (const auto& b : s.buttons)
      buttons += " " + b.role + (b.tappable ? "" : "(covered)") + (b.usable ? "" : "(off)");
    engine::Log::Info("autoplay trace: sees state " + std::to_string(s.gameState) + ", " +
                      std::to_string(s.targets.size()) + " enemies, health " +
                      std::to_string(s.health) + ", thumb " + (thumb_.down() ? "down" : "up") +
                      ", controls:" + buttons);
  }
  // The main menu on the way in: the campaign's button.
  if (s.gameState < 0 && s.scene == "MainMenu") {
    Tap(s, "levelMode", now);
    return;
  }
  switch (s.gameState) {
    case static_cast<int>(GS::READY):
      // Shop gives true only when this level's visit is over or not worthwhile, so play is not
      // tapped in the middle of shopping.
      if (Shop(s, now)) Tap(s, "play", now);
      break;
    case static_cast<int>(GS::SUPPLY):
      Supply(s, now);
      break;
    case static_cast<int>(GS::COVER):
    case static_cast<int>(GS::SHOOTING):
      Fight(s, now, dt);
      break;
    case static_cast<int>(GS::WIN):
      Won(s, now);
      break;
    case static_cast<int>(GS::DEAD):
      Lost(s, now);
      break;
    default:
      break;
  }
}

void CampaignBot::Supply(const Sight& s, double now) {
  // Each supply stop lets ChooseWeapon pick again at the next cover point.
  weaponChosen_ = false;
  // A hat when the coins run to it, else the free coins, else just close the panel. With the
  // next gun in sight (half its price saved) it keeps the coins for the gun instead of a hat.
  int coins = FirstNumber(s.Text("CoinText"));
  const ButtonSight* hat = s.Button("hat");
  int hatPrice = hat ? FirstNumber(hat->label) : -1;
  // With a gun at 1000 and a hat at 200, 600 coins are saved: half the price is there and the hat
  // would leave 400. With 400 coins the gun is too far off, and with 1300 the hat still leaves
  // 1100, so both buy the hat. An unreadable price or balance gives -1 and turns saving off.
  bool saving = config_.shop && nextGunPrice_ > 0 && hatPrice > 0 && coins >= 0 &&
                coins * 2 >= nextGunPrice_ && coins - hatPrice < nextGunPrice_;
  // The three taps here share the same timing limits, so while the finger is not ready they all
  // fail and a lower choice cannot slip in ahead of a better one.
  if (!saving && Tap(s, "hat", now)) {
    ++hats_;
    return;
  }
  if (Tap(s, "coins", now)) return;
  Tap(s, "closeSupply", now);
}

// ---- shopping --------------------------------------------------------------------------------

void CampaignBot::ReadPreview(const Sight& s) {
  // The preview texts describe the selected entry, hence the search for the highlighted one. Power
  // is damage times speed, 20 and 1.5 giving 30, and is stored by picture because ChooseWeapon
  // knows the weapon buttons by theirs.
  for (const ButtonSight* e : s.Buttons("gunEntry")) {
    if (!e->highlighted || e->picture.empty()) continue;
    float p = Number(s.Text("DamageText")) * Number(s.Text("SpeedText"));
    if (p <= 0) return;
    for (auto& [pic, power] : power_)
      if (pic == e->picture) {
        power = p;
        return;
      }
    power_.push_back({e->picture, p});
    return;
  }
}

// Takes one small step per call, judged afresh from what the sight shows, and returns false while
// the visit goes on. Closing is a step too: the visit counts as over only when a later sight shows
// the shop closed.
bool CampaignBot::Shop(const Sight& s, double now) {
  if (shopDone_ || !config_.shop) return true;
  // Only sights from after the last tap's effect say what the screen shows now.
  if (tapping_ || s.time < tapFiredAt_) return false;
  const ButtonSight* close = s.Button("closeShop");
  bool open = close && close->tappable;
  if (!open) {
    if (shopOpened_) return shopDone_ = true;  // visited and closed again
    int coins = FirstNumber(s.Text("CoinText"));
    // Not worth a visit: every gun seen owned, or short of the next one's remembered price.
    if (allGunsSeen_ || (nextGunPrice_ > 0 && coins >= 0 && coins < nextGunPrice_))
      return shopDone_ = true;
    if (!s.Button("shop")) return shopDone_ = true;
    if (Tap(s, "shop", now)) shopOpened_ = true;
    return false;
  }
  shopOpened_ = true;
  if (shopSince_ < 0) shopSince_ = now;
  if (now - shopSince_ > kShopPatience) {
    // Something it does not understand keeps it from getting on: leave it for this level.
    Tap(close, now);
    return false;
  }
  if (s.Buttons("gunEntry").empty()) {
    Tap(s, "gunsTab", now);
    return false;
  }
  ReadPreview(s);
  // A gun to be put back takes precedence; shopEntry_ keeps its place and is returned to
  // afterwards.
  int entry = putBack_ >= 0 ? putBack_ : shopEntry_;
  const ButtonSight* e = s.Button("gunEntry", std::to_string(entry));
  if (!e) {
    // Past the last gun.
    allGunsSeen_ = true;
    nextGunPrice_ = 0;
    Tap(close, now);
    return false;
  }
  // The preview, buy and equip controls are read for the selected entry, so nothing below may run
  // until the wanted one is selected.
  if (!e->highlighted) {
    Tap(e, now);
    return false;
  }
  const ButtonSight* buy = s.Button("buyGun");
  const ButtonSight* equip = s.Button("equipGun");
  bool carried = s.Text("EquipText") == game::GunSelection::GetEquipedString();
  auto forget = [this](int gun) { std::erase(carried_, gun); };
  // If the entry turns out not to be carried, it is dropped from carried_ and the search for a
  // slot goes on with another.
  if (putBack_ >= 0) {
    // Freeing a slot: put this one back, then go on with the gun it makes room for.
    if (equip && equip->tappable && carried) {
      if (Tap(equip, now)) {
        forget(putBack_);
        putBack_ = -1;
      }
    } else {
      forget(putBack_);
      putBack_ = -1;
    }
    return false;
  }
  // After a purchase shopEntry_ stays put, so the next sights lead on to equipping the same gun.
  if (buy && buy->tappable) {
    if (buy->usable) {
      if (Tap(buy, now)) {
        ++gunsBought_;
        // An unreadable label gives -1, which must not lower the sum.
        shopSpent_ += std::max(0, FirstNumber(buy->label));
      }
    } else {
      // Remembered across levels, so the shop is skipped until the coins reach this price.
      nextGunPrice_ = FirstNumber(buy->label);
      Tap(close, now);
    }
    return false;
  }
  if (!equip || !equip->tappable) return false;
  if (!carried) {
    // The text's first number is the count of slots in use, so "4/4" gives 4.
    if (FirstNumber(s.Text("SlotsText")) >= kGunSlots) {
      // All four slots taken: the weakest gun carried (the cheapest, first in the list) goes;
      // not knowing which are carried, it looks at them from the first one on.
      if (!carried_.empty()) {
        putBack_ = *std::min_element(carried_.begin(), carried_.end());
      } else if (nextProbe_ < shopEntry_) {
        // Tries entries 1, 2 and so on below the current one; those found not carried cost only a
        // look.
        putBack_ = nextProbe_++;
      } else {
        Tap(close, now);
      }
      return false;
    }
    Tap(equip, now);
    return false;
  }
  // Reached when the gun is owned and carried. It is noted once, and the price goes back to
  // unknown because the old one belonged to a gun already dealt with.
  if (std::find(carried_.begin(), carried_.end(), shopEntry_) == carried_.end())
    carried_.push_back(shopEntry_);
  ++shopEntry_;
  nextGunPrice_ = 0;
  return false;
}

bool CampaignBot::ChooseWeapon(const Sight& s, double now) {
  // Returns true while a switch is still to be tapped, which keeps Fight from pressing the thumb
  // down again in the meantime.
  if (weaponChosen_) return false;
  auto powerOf = [this](const ButtonSight* b) {
    for (const auto& [pic, power] : power_)
      if (pic == b->picture) return power;
    return 0.0f;
  };
  const ButtonSight* best = nullptr;
  // A gun whose preview was never read counts as 0, and among equals the first button wins.
  for (const ButtonSight* b : s.Buttons("weapon"))
    if (b->tappable && (!best || powerOf(b) > powerOf(best))) best = b;
  // Nothing to gain from a tap: the best gun is already in hand, or no power is known to choose
  // by.
  if (!best || best->highlighted || powerOf(best) <= 0) {
    weaponChosen_ = true;
    return false;
  }
  if (thumb_.down()) thumb_.Release(now);
  if (Tap(best, now)) weaponChosen_ = true;
  return true;
}

void CampaignBot::Won(const Sight& s, double now) {
  // Finish has not yet counted an active level, hence the extra 1. While level 3 is watched the
  // next is 4; once a video's tap has recorded it, nextLevel_ is 4 already and nothing is added.
  bool more = nextLevel_ + (watch_.active ? 1 : 0) <= config_.lastLevel;
  int next = nextLevel_ + (watch_.active ? 1 : 0);
  if (config_.watchAds && !doubleTried_ && Tap(s, "winVideo", now)) {
    doubleTried_ = true;
    // Recorded at the tap without setting leaving_, so the continue button can still be tapped
    // afterwards; KeepScore limits that wait through recordedAt_.
    Finish("win", "");
    if (more) PointAt(next);
    return;
  }
  if (Tap(s, "winContinue", now)) {
    Finish("win", "");
    // Written while the finger is still down, so the setting is in place before the release sets
    // off the button's action.
    if (more) PointAt(next);
    leaving_ = true;
    leftAt_ = now;
  }
}

void CampaignBot::Lost(const Sight& s, double now) {
  if (config_.watchAds && !videoTried_) {
    const ButtonSight* c = s.Button("loseContinue");
    if (c && c->tappable) {
      if (Tap(s, "loseContinue", now)) videoTried_ = true;
      // Waits for the revive tap to go through instead of falling to the replay button;
      // videoTried_ limits this to one revival per level.
      return;
    }
  }
  bool more = nextLevel_ + (watch_.active ? 1 : 0) <= config_.lastLevel;
  int next = nextLevel_ + (watch_.active ? 1 : 0);
  if (Tap(s, "loseReplay", now)) {
    Finish("lose", "");
    // The replay button is used to move on: with the settings pointing at the next level, a lost
    // level is not tried again.
    if (more) PointAt(next);
    leaving_ = true;
    leftAt_ = now;
  }
}

void CampaignBot::Fight(const Sight& s, double now, float dt) {
  if (s.time >= tapFiredAt_ && ChooseWeapon(s, now)) return;
  // Dated by the sight, not by now, since the check below compares it with sight times.
  if (s.health < lastHealth_ - 1e-4f) hurtAt_ = s.time;
  lastHealth_ = s.health;
  if (s.health < kLowHealth && s.time - hurtAt_ < kHurtMemory && now >= nextCoverAllowed_) {
    // Cover taken at 100 s lasts until 101.5 s, and the next trip is allowed from 104.5 s.
    coverUntil_ = now + kCoverSeconds;
    nextCoverAllowed_ = coverUntil_ + kCoverRest;
    ++watch_.covers;
  }
  if (now < coverUntil_) {
    thumb_.Release(now);
    return;
  }
  const TargetSight* t = aimer_.Choose(s, now);
  if (!t) {
    thumb_.Release(now);  // nothing to shoot at: stay down
    return;
  }
  aimer_.Learn(s, *t, thumb_);
  // Where it is by now: its own motion since the sight, less what the thumb has turned.
  Vec2 error = aimer_.Error(s, *t, thumb_, now);
  Vec2 want = aimer_.model.DragFor(error);
  if (config_.trace && Time::frameCount % 30 == 0) {
    char line[240];
    std::snprintf(
        line, sizeof line,
        "autoplay trace: state %d target %u at %.0f m seen (%.0f, %.0f)%s error (%.0f, %.0f) gain "
        "(%.2f, %.2f) thumb (%.0f, %.0f) targets %zu health %.2f",
        s.gameState, t->id, t->depth, t->screen.x - s.crosshair.x, t->screen.y - s.crosshair.y,
        t->inSight ? "" : " hidden", error.x, error.y, aimer_.model.gain.x, aimer_.model.gain.y,
        thumb_.position().x, thumb_.position().y, s.targets.size(), s.health);
    engine::Log::Info(line);
  }
  if (!thumb_.down()) {
    if (thumb_.SinceChange(now) < kAir) return;
    // After a regrip the spot is chosen for the slide that ran out of room, not for the present
    // error.
    thumb_.Press(GripSpot(s, regrip_ ? regripToward_ : want), now);
    regrip_ = false;
    return;
  }
  // The thumb stays down, so firing goes on while the aim is close enough.
  if (glm::length(want) < kDeadZone) return;
  Vec2 goal = thumb_.position() + want;
  // Only this frame's step is tested, not the goal: at 1500 pixels per second and a 0.02 s frame
  // that is at most 30 pixels.
  Vec2 step = Thumb::LimitStep(thumb_.position(), goal, thumb_.maxSpeed() * dt);
  if (!InDragZone(s, step)) {
    // Out of room (or onto a control): lift and put the thumb down again further back.
    regrip_ = true;
    regripToward_ = want;
    thumb_.Release(now);
    return;
  }
  thumb_.SlideToward(goal, dt, now);
}

bool CampaignBot::InDragZone(const Sight& s, Vec2 p) const {
  Vec2 size = s.screenSize;
  // On a 1000 by 500 screen this allows x from 400 to 920 and y from 60 to 410.
  if (p.x < 0.40f * size.x || p.x > 0.92f * size.x || p.y < 0.12f * size.y || p.y > 0.82f * size.y)
    return false;
  // The eyes laid the screen out this frame, and nothing has changed it since.
  return engine::ui::EventSystem::RaycastTopLaidOut(p) == nullptr;
}

Vec2 CampaignBot::GripSpot(const Sight& s, Vec2 towards) const {
  Vec2 size = s.screenSize;
  // The centre and reach span the same area as InDragZone: 0.66 ± 0.26 is 0.40 to 0.92, and 0.47 ±
  // 0.35 is 0.12 to 0.82. Change both together, or spots will be proposed that the zone test
  // refuses.
  return GripSpotIn({0.66f * size.x, 0.47f * size.y}, {0.26f * size.x, 0.35f * size.y}, 0.8f,
                    towards, [&](Vec2 p) { return InDragZone(s, p); });
}

}  // namespace app::autoplay
