/*
 * Aims, shoots and moves the scope for the survival sniper. Each frame Update casts a ray through
 * the middle of the view and stores what it meets; Shoot then acts on that stored target instead
 * of casting again. A shot leaves the scope alone, lowers it for a reload, or starts a slow-motion
 * kill that hands the picture to followCam. FollowCameraBack ends such a kill by bringing that
 * camera home and restarting the run's clock. The scope's state is not kept here: it is read from
 * the aim panel of SurvivalUI.
 */
#include "game/survival/PlayerManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/save/PlayerOptions.h"
#include "game/survival/AudioManagerSurvival.h"
#include "game/survival/BulletManager.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/zombieManager.h"

namespace game {

using engine::Object;
using engine::Time;
using engine::Vec3;

namespace {

constexpr float kAimReach = 2000;        // metres: where a shot into the sky is aimed
constexpr float kLaterShowSnipe = 0.2f;  // game seconds

// Acts only on a change, so callers may repeat a state freely; an unset reference is ignored.
void SetShown(const engine::Ref<Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

AudioManagerSurvival* Sound() { return AudioManagerSurvival::Instance.get(); }

}  // namespace

void PlayerManager::Fields(engine::FieldVisitor& v) {
  v("followCam", followCam);
  v("mainCam", mainCam);
  v("snipe", snipe);
  v("bulletInitialPos", bulletInitialPos);
  v("bullet", bullet);
  v("bulletTargetLayer", bulletTargetLayer);
  v("blood", blood);
  v("PostProcessing", PostProcessing);
  v("gameCamera", gameCamera);
}

// A later sniper replaces the earlier one here without any check.
void PlayerManager::Awake() { PlayerManagerInstance = this; }

// References left unset in the scene get fallbacks here, and the view starts at the unscoped field
// of view.
void PlayerManager::Start() {
  if (snipe) snipeAnimator = snipe->GetComponentInChildren<engine::Animator>(true);
  if (!gameCamera) gameCamera = GetComponent<engine::VirtualCamera>();
  if (!mainCam) mainCam = engine::Camera::main();
  SetFieldOfView(kFieldOfView);
}

// Reads the hierarchy, so an aim panel hidden by its parent also counts as scope down.
bool PlayerManager::scoped() const {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  return ui && ui->aimPanel && ui->aimPanel->activeInHierarchy();
}

// With the scope at 25 degrees the factor is tan(12.5) / tan(20), about 0.61, so at 1x sensitivity
// a pixel turns the view about 0.010 degrees instead of 0.017.
float PlayerManager::TurnPerPixel() const {
  float fov = gameCamera ? gameCamera->lens.fieldOfView : kFieldOfView;
  // The same drag moves the picture by the same pixels whatever the zoom.
  float zoom = std::tan(fov * 0.5f * engine::math::kDeg2Rad) /
               std::tan(kFieldOfView * 0.5f * engine::math::kDeg2Rad);
  return kDegreesPerPixel * zoom * PlayerOptions::AimSensitivity();
}

// Pitch falls as the drag goes up, and only yaw is limited. The angles are read back after being
// set, because the limits are compared with yaw wrapped into [0, 360). From yaw 87 a turn of 3
// gives 90, inside the right band, and is put back to 88; from 282 a turn of -5 gives 277 and is
// put back to 280.
void PlayerManager::Turn(engine::Vec2 d) {
  if (d.x == 0 && d.y == 0) return;
  float k = TurnPerPixel();
  engine::Transform& t = transform();
  Vec3 e = t.eulerAngles();
  t.SetEulerAngles({e.x - d.y * k, e.y + d.x * k, e.z});
  e = t.eulerAngles();
  if (e.y >= kYawRight && e.y < kYawRightBand)
    e.y = kYawRight;
  else if (e.y > kYawLeftBand && e.y <= kYawLeft)
    e.y = kYawLeft;
  else
    return;
  t.SetEulerAngles(e);
}

void PlayerManager::Update() {
  // The flag stops the aim ray as well as the turning, so the stored target stays as it was while
  // it is set.
  if (!disableCameraRotation && mainCam) {
    engine::Ray ray = mainCam->ViewportPointToRay({0.5f, 0.5f});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::Infinity,
                                 bulletTargetLayer)) {
      engine::Collider* c = hit.collider;
      // The tag is tested on the collider itself; Shoot later looks for the zombieManager on it or
      // its parents. One collider is the source of both references, so a tag match sets at most
      // one of them.
      chosenEnemy = c->CompareTag("enemy") ? &c->transform() : nullptr;
      firstAid = c->CompareTag("FirstAid") ? &c->transform() : nullptr;
      bulletDirection = hit.point;
      raycastHit = hit.point;
    } else {
      // Nothing under the crosshair: a shot now hits nothing, whatever was aimed at before.
      chosenEnemy.reset();
      firstAid.reset();
      bulletDirection = ray.origin + glm::normalize(ray.direction) * kAimReach;
      raycastHit = bulletDirection;
    }
    GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
    // Dragging needs a running clock, so the view stays put during a pause or a slow-motion kill,
    // both of which clear isTimeCount.
    if (engine::Input::GetMouseButton(0) && gm && gm->isTimeCount) {
      engine::Vec2 d = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition
                                                       : engine::Input::mouseDelta();
      Turn(d);
    }
  }
  // Polls while slowMotion is set: each wait ends in ShowSnipe_HideAim, which clears the flag once
  // followCam is no longer live. The pending flag keeps a second wait from starting.
  if (slowMotion && !pendingShowSnipe_) StartCoroutine(LaterShowSnipeHideAim());
}

// The wait is in game time, so at a time scale of 0.1 its 0.2 seconds last 2 real seconds.
engine::Routine PlayerManager::LaterShowSnipeHideAim() {
  pendingShowSnipe_ = true;
  co_await engine::WaitSeconds{kLaterShowSnipe};
  pendingShowSnipe_ = false;
  ShowSnipe_HideAim();
}

void PlayerManager::SetFieldOfView(float fov) {
  if (gameCamera) gameCamera->lens.fieldOfView = fov;
}

// Slot 0 goes on with the scope and off without it; slot 1 goes on when a reload starts. An index
// past the list does nothing.
void PlayerManager::SetPost(size_t i, bool on) {
  if (i < PostProcessing.size()) SetShown(PostProcessing[i], on);
}

void PlayerManager::PlayBlood(Vec3 at) {
  if (!blood) return;
  blood->transform().SetPosition(at);
  blood->Play();
}

// Call this before totalBullet is lowered, as SurvivalUI::OnShootButton does: a count of 1 here
// means the cartridge being fired is the last.
void PlayerManager::Shoot() {
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  ++shots_;
  isZombieDeath = false;
  engine::Quat turn = mainCam ? mainCam->transform().rotation() : transform().rotation();
  Vec3 from = bulletInitialPos ? bulletInitialPos->position() : transform().position();
  Object* b = engine::Instantiate(bullet, from, turn);
  if (firstAid) {
    ++hits_;
    if (HelecopterManager::Instance) HelecopterManager::Instance->GetHelth();
    ZoomOut();
  }
  zombieManager* z =
      chosenEnemy ? chosenEnemy->gameObject()->GetComponentInParent<zombieManager>() : nullptr;
  bool killedNow = false;
  // A zombie already at zero health takes no further damage and adds no hit.
  if (z && z->health > 0) {
    ++hits_;
    z->GetDamage();
    if (z->health > 0) {
      PlayBlood(raycastHit);
    } else {
      currentZombie = z;
      // One outcome kills at once; the other leaves ZombieDeath uncalled here and starts the
      // slow-motion flight.
      if (engine::Random::Range(0, 2) == 1) {
        killedNow = true;
        if (Sound()) Sound()->ShootPlay();
        PlayBlood(raycastHit);
        z->ZombieDeath();
      } else {
        ++slowMotionKills_;
        SetPost(0, false);
        if (Sound()) Sound()->SlowMotionPlay();
        if (auto* agent = z->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
        // Set for the slow-motion kill alone; an instant kill leaves it false. The bullet and the
        // last-cartridge test below both depend on this.
        isZombieDeath = true;
        if (followCam) {
          followCam->gameObject()->SetActive(true);
          if (b) {
            // Without a bullet the camera still goes on but keeps its former targets.
            followCam->follow = &b->transform;
            followCam->lookAt = &b->transform;
          }
          followCam->InvalidateState();
        }
        if (SurvivalUI* ui = SurvivalUI::Instance.get()) SetShown(ui->aimPanel, false);
        if (gm) {
          gm->isTimeCount = false;
          // Stored as well as applied, because resuming from a pause restores the time scale from
          // this value.
          gm->timeScaleValue = kSlowMotion;
        }
        Time::timeScale = kSlowMotion;
      }
    }
  }
  // Comes after the branches above, since the bullet must be told whether this shot became a
  // slow-motion kill.
  if (b)
    if (auto* bm = b->GetComponent<BulletManager>())
      bm->GetTheCoordinates(bulletDirection, isZombieDeath, currentZombie.get());
  if (totalBullet <= 1) {
    // The last cartridge: a slow-motion kill starts the reload once its camera is back.
    if (isZombieDeath) return;
    // False means the rifle is being reloaded: SnipeZoom and the shoot button both refuse until it
    // is true again.
    reload = false;
    ShowSnipe_HideAim();
  }
  // An instant kill has already played the shot, and a slow-motion kill has its own sound.
  if (!isZombieDeath && !killedNow && Sound()) Sound()->ShootPlay();
}

// The overlay appears when the rifle reaches the eye, not when the button is pressed. Presses
// during the move are ignored.
void PlayerManager::SnipeZoom() {
  if (!reload || !snipe || zooming_) return;
  zooming_ = true;
  rifleTween_.Kill();
  rifleTween_ = engine::Tweens::MoveLocal(snipe->transform, kScopePosition, kScopeSeconds)
                    .SetEase(engine::Ease::InBack)
                    .OnComplete([self = engine::Ref<PlayerManager>(this)] {
                      // The tween may outlive the sniper, hence the reference check. reload is
                      // tested again because the last cartridge may have gone while the rifle was
                      // rising.
                      if (!self) return;
                      self->zooming_ = false;
                      if (self->reload) self->ShowAim_HideSnipe();
                    });
}

void PlayerManager::ShowAim_HideSnipe() {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  SetShown(snipe, false);
  if (ui) {
    SetShown(ui->aimPanel, true);
    SetShown(ui->gameUI, false);
  }
  SetPost(0, true);
  SetFieldOfView(kScopeFieldOfView);
}

// Clears zooming_ because this may cut a raise short; left set, it would make SnipeZoom refuse
// every later press.
void PlayerManager::LowerRifle() {
  if (!snipe) return;
  SetShown(snipe, true);
  zooming_ = false;
  rifleTween_.Kill();
  rifleTween_ = engine::Tweens::MoveLocal(snipe->transform, kRiflePosition, kScopeSeconds)
                    .SetEase(engine::Ease::OutBack);
}

void PlayerManager::ZoomOut() {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  if (ui) {
    SetShown(ui->aimPanel, false);
    SetShown(ui->gameUI, true);
  }
  SetPost(0, false);
  LowerRifle();
  SetFieldOfView(kFieldOfView);
}

// Lowers the scope and starts the reload, unless followCam is live. In that case it locks the view
// and sets slowMotion, so that Update keeps trying again.
void PlayerManager::ShowSnipe_HideAim() {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  if (ui) {
    SetShown(ui->aimPanel, false);
    SetShown(ui->gameUI, true);
  }
  SetPost(0, false);
  if (!followCam || !followCam->IsLive()) {
    LowerRifle();
    if (snipeAnimator) snipeAnimator->SetBool("reload", true);
    if (Sound()) Sound()->ReloadPlay();
    SetPost(1, true);
    disableCameraRotation = false;
    slowMotion = false;
  } else {
    disableCameraRotation = true;
    slowMotion = true;
  }
  SetFieldOfView(kFieldOfView);
}

// Used when the following camera is done. By then the shoot button has taken the cartridge off the
// count, so zero here starts the reload that Shoot put off.
void PlayerManager::ShowSnipe() {
  LowerRifle();
  if (totalBullet <= 0) {
    reload = false;
    if (snipeAnimator) snipeAnimator->SetBool("reload", true);
    if (Sound()) Sound()->ReloadPlay();
    SetPost(1, true);
  }
  SetFieldOfView(kFieldOfView);
  if (SurvivalUI* ui = SurvivalUI::Instance.get()) SetShown(ui->gameUI, true);
  SetPost(0, false);
}

// Without a followCam the same ending happens at once, with no flight back.
void PlayerManager::FollowCameraBack(Vec3 pos) {
  if (blood) blood->Play();
  if (!followCam) {
    ShowSnipe();
    if (GameManagerSurvival* gm = GameManagerSurvival::Instance.get()) {
      if (!gm->IsOver()) gm->isTimeCount = true;
      if (totalBullet > 0) gm->SetDifficulty();
    }
    return;
  }
  engine::Transform& cam = followCam->transform();
  // The targets are released first, so the camera no longer tracks the bullet while the tween
  // moves it to pos.
  followCam->follow.reset();
  followCam->lookAt.reset();
  cam.SetEulerAngles(transform().eulerAngles());
  followTween_.Kill();
  followTween_ = engine::Tweens::Move(cam, pos, kFollowBackSeconds)
                     .OnComplete([self = engine::Ref<PlayerManager>(this)] {
                       if (!self) return;
                       self->ShowSnipe();
                       if (self->followCam) self->followCam->gameObject()->SetActive(false);
                       GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
                       if (!gm) return;
                       // A run that ended during the flight keeps its clock stopped.
                       if (!gm->IsOver()) gm->isTimeCount = true;
                       if (self->totalBullet > 0) gm->SetDifficulty();
                     });
}

}  // namespace game
