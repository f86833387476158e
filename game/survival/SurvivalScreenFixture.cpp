/*
 * Drives the survival scene to one named screen and then quits the application. Update is a small
 * state machine: step 0 leaves the opening panel, step 1 waits for a run with a visible zombie,
 * step 2 lets the scope, a panel or a camera settle, and steps 3 and 4 get a slow-motion kill and
 * wait on its flight. Waits use unscaled time, so a paused or slowed game doesn't stretch them.
 * Report separately describes what is on the screen.
 */
#include "game/survival/SurvivalScreenFixture.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/zombieManager.h"

namespace game {

namespace {

using nlohmann::ordered_json;

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// A null or hidden element gives "shown" false and no "rect", so a missing rectangle is normal.
ordered_json Element(const engine::Object* o) {
  ordered_json e;
  e["shown"] = Shown(o);
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (rt && Shown(o)) {
    engine::ui::Rect r = rt->screenRect();
    e["rect"] = {r.x, r.y, r.width, r.height};
  }
  return e;
}

void Report(ordered_json& report) {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  PlayerManager* p = PlayerManager::PlayerManagerInstance.get();
  // Without the UI or the manager the whole section is left out; a missing sniper costs only its
  // own two keys.
  if (!ui || !gm) return;
  ordered_json s;
  ordered_json el;
  el["guidPanel"] = Element(ui->guidPanel.get());
  el["startPanel"] = Element(ui->startPanel.get());
  el["loadLastSavePanel"] = Element(ui->loadLastSavePanel.get());
  el["gameUI"] = Element(ui->gameUI.get());
  el["aimPanel"] = Element(ui->aimPanel.get());
  el["gameOverPanel"] = Element(ui->gameOverPanel.get());
  el["continueButton"] = Element(ui->continueButton.get());
  el["buttonRoot"] = Element(ui->buttonRoot.get());
  el["pausePanel"] = Element(ui->pausePanel.get());
  el["fillHealth"] = Element(ui->fillHealth ? ui->fillHealth->gameObject() : nullptr);
  el["timerText"] = Element(ui->timerText ? ui->timerText->gameObject() : nullptr);
  el["totalKillText"] = Element(ui->totalKillText ? ui->totalKillText->gameObject() : nullptr);
  el["bulletParent"] = Element(ui->bulletParent.get());
  s["elements"] = el;
  s["totalKillEndText"] = ui->totalKillEndText ? ui->totalKillEndText->text : "";
  s["timeEndText"] = ui->timeEndText ? ui->timeEndText->text : "";
  s["timeScale"] = engine::Time::timeScale;
  if (gm->dayAndNight) s["timeOfDay"] = gm->dayAndNight->timeOfDay;
  if (p) {
    s["followCamLive"] = p->followCam && p->followCam->IsLive();
    s["scoped"] = p->scoped();
  }
  // Where the zombies stand on the screen (pixels, origin bottom-left).
  ordered_json zombies = ordered_json::array();
  if (engine::Camera* cam = engine::Camera::main())
    for (zombieManager* z : engine::Object::FindObjectsOfType<zombieManager>()) {
      // Projects a point 1 unit above the zombie's position. The depth goes along with the pixels
      // so that a reader can tell how far off the point lies.
      engine::Vec3 sp = cam->WorldToScreenPoint(z->transform().position() + engine::Vec3(0, 1, 0));
      zombies.push_back({{"screen", {sp.x, sp.y}}, {"depth", sp.z}, {"dead", z->isDead}});
    }
  s["zombies"] = zombies;
  report["survivalScreen"] = s;
}

}  // namespace

void SurvivalScreenFixture::Fields(engine::FieldVisitor& v) {
  v("screen", screen);
  v("delay", delay);
  v("timeout", timeout);
  v("dayHour", dayHour);
  v("nightHour", nightHour);
  v("scopeRange", scopeRange);
}

void SurvivalScreenFixture::Start() {
  // Static, so a second fixture or a reloaded scene doesn't register the contributor again.
  static bool installed = false;
  if (!installed) {
    installed = true;
    engine::Report::AddContributor(Report);
  }
}

// A negative step makes Update return at once and done() true, so nothing more is pressed while
// the application closes.
void SurvivalScreenFixture::Finish() {
  step_ = -1;
  engine::Application::Quit();
}

// Returns the nearest living, walking zombie in clear sight, or null when there is none. It is
// worked out anew on each call, so two calls may give different zombies.
zombieManager* SurvivalScreenFixture::Target() {
  PlayerManager* p = PlayerManager::PlayerManagerInstance.get();
  zombieManager* best = nullptr;
  float bestD = 1e9f;
  for (zombieManager* z : engine::Object::FindObjectsOfType<zombieManager>()) {
    if (z->isDead || z->health <= 0 || !z->walking()) continue;
    if (p) {
      // In clear sight from the post: nothing in between.
      engine::Vec3 eye = p->transform().position();
      engine::Vec3 to = z->transform().position() + engine::Vec3(0, 1.1f, 0) - eye;
      engine::RaycastHit hit;
      // The ray reaches 1 unit past the aim point: a zombie 50 away is tested to 51. The first
      // thing hit need only belong to some zombie, so one walking in front of another doesn't rule
      // the farther one out.
      if (!engine::Physics::Raycast(eye, to, hit, glm::length(to) + 1, p->bulletTargetLayer) ||
          !hit.gameObject()->GetComponentInParent<zombieManager>())
        continue;
    }
    float d = p ? glm::length(z->transform().position() - p->transform().position()) : 0;
    if (d < bestD) {
      bestD = d;
      best = z;
    }
  }
  return best;
}

// Yaw is measured from +z towards +x, and positive pitch looks down. For an offset of (10, -2,
// 10), yaw is 45 degrees and pitch is atan2(2, 14.1), about 8 degrees.
void SurvivalScreenFixture::AimAt(const zombieManager& z) {
  PlayerManager* p = PlayerManager::PlayerManagerInstance.get();
  if (!p) return;
  engine::Vec3 d = z.transform().position() + engine::Vec3(0, 1.1f, 0) - p->transform().position();
  float yaw = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
  float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::math::kRad2Deg;
  p->transform().SetEulerAngles({pitch, yaw, 0});
}

void SurvivalScreenFixture::Update() {
  if (step_ < 0) return;
  float dt = engine::Time::unscaledDeltaTime;
  elapsed_ += dt;
  stepTime_ += dt;
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  SurvivalUI* ui = SurvivalUI::Instance.get();
  PlayerManager* p = PlayerManager::PlayerManagerInstance.get();
  if (!gm || !ui || !p || elapsed_ < delay) return;
  // Counts from the start of the scene over all steps, the initial delay included, and not for
  // each step.
  if (elapsed_ > timeout) {
    engine::Log::Error("SurvivalScreenFixture: the '" + screen + "' screen never came");
    return Finish();
  }
  // Each step measures its waits from its own beginning, so the step and its clock change
  // together.
  auto next = [this] {
    ++step_;
    stepTime_ = 0;
  };
  bool scope = screen == "day-scope" || screen == "night-scope";
  switch (step_) {
    case 0:
      // These three screens are what the scene opens with, so nothing is pressed.
      if (screen == "guide" || screen == "start" || screen == "saved") return Finish();
      if (Shown(ui->guidPanel.get()))
        ui->OnGuidPanel();
      else if (Shown(ui->loadLastSavePanel.get()))
        ui->OnNewGameButton();
      else
        ui->OnTapToPlay();
      return next();
    case 1: {
      // The new hostage's view, on its way.
      if (screen == "hostage-view") {
        // Leaves before the test below, which would wait for this very camera view to end.
        if (stepTime_ > 2.6f) Finish();
        return;
      }
      // The new hostage's camera view, then zombies on their way.
      if (gm->InCameraView() || !Target() || stepTime_ < 1) return;
      if (screen == "hud") return Finish();
      if (screen == "helicopter") {
        if (HelecopterManager::Instance) HelecopterManager::Instance->SpawnHelecopter();
        return next();
      }
      if (screen == "pause") {
        ui->OnPauseButton();
        return Finish();
      }
      if (screen == "gameover") {
        // A few seconds of a run first, so the panel has a time to show.
        if (stepTime_ < 8) return;
        // SetFillHealth ends the run when the health fraction is below zero, so the hits go one
        // past the total.
        gm->currentHit = gm->totalHit + 1;
        ui->SetFillHealth();
        return next();
      }
      if (scope || screen == "slowmo") {
        // Near enough to fill some of the scope.
        zombieManager* z = Target();
        // With the default range of 62, a zombie at 70 keeps the fixture waiting and one at 60
        // lets it go on.
        if (!z || glm::length(z->transform().position() - p->transform().position()) > scopeRange)
          return;
      }
      if (gm->dayAndNight) {
        gm->dayAndNight->timeOfDay = screen == "night-scope" ? nightHour : dayHour;
        // Stops the sun so that the chosen hour still holds when the run ends; Apply then puts
        // that hour into effect.
        gm->dayAndNight->sunRotationSpeed = 0;
        gm->dayAndNight->Apply();
      }
      if (zombieManager* z = Target()) AimAt(*z);
      ui->OnZoomButton();
      return next();
    }
    case 2:
      if (screen == "helicopter") {
        // The camera on its way to the helicopter.
        if (stepTime_ > 1.2f) Finish();
        return;
      }
      if (screen == "gameover") {
        // Half a second more than the delay after which the game-over buttons appear.
        if (stepTime_ > SurvivalUI::kButtonsAfter + 0.5f) Finish();
        return;
      }
      // Aims again each frame because the zombie keeps walking. The 0.8 seconds outlast the
      // rifle's 0.5-second raise, so the overlay has time to come up.
      if (zombieManager* z = Target()) AimAt(*z);
      if (stepTime_ < 0.8f) return;
      if (scope) return Finish();
      return next();
    case 3: {
      // The slow-motion kill: hits on the nearest zombie until a second hit goes slow.
      if (engine::Time::timeScale < 0.5f) return next();
      zombieManager* z = Target();
      if (!z) return;
      AimAt(*z);
      // During a reload the view still follows the target, but nothing is pressed.
      if (!p->reload || p->totalBullet <= 0) return;
      if (stepTime_ < 0.4f) return;
      // Spaces the presses at least 0.4 seconds apart. A zoom press repeated while the rifle is
      // still rising is ignored by SnipeZoom, so the loop may simply try again. After a reload the
      // scope is down and is raised here once more.
      stepTime_ = 0;
      if (!p->scoped()) {
        ui->OnZoomButton();
        return;
      }
      ui->OnShootButton();
      ++shots_;
      return;
    }
    case 4:
      // Halfway along the bullet's flight.
      if (stepTime_ > 1.4f) Finish();
      return;
    default:
      return;
  }
}

}  // namespace game
