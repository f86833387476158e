/*
 * Reads one moment of the survival scene into a HunterSight. Look takes the panels and HUD first,
 * then LookAtWorld adds the living zombies and the crate, and LookAtButtons adds the controls.
 * Without a SurvivalUI or a game manager it stops early, and the sight carries little more than
 * the time, the screen and the video flag. Target ids and the list of controls are kept between
 * calls, so successive looks have to go through the same HunterEyes for an id to keep its meaning.
 */
#include "app/autoplay/HunterEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/MainButton.h"
#include "game/services/AdManager.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/zombieManager.h"

namespace app::autoplay {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Built on the first call and shared from then on. The role names are the keys that
// HunterSight::Button is asked for, so renaming one here means renaming it at its callers too.
const std::vector<ButtonRole>& HunterButtonRoles() {
  static const std::vector<ButtonRole> roles = {
      {"guideOk", {}, {{"OnGuidPanel", ""}}},
      {"play", {}, {{"OnTapToPlay", ""}}},
      {"continue", {}, {{"OnCountinueToPlayButton", ""}}},
      {"newGame", {}, {{"OnNewGameButton", ""}}},
      {"shoot", {}, {{"OnShootButton", ""}}},
      {"zoom", {}, {{"OnZoomButton", ""}}},
      {"zoomOut", {}, {{"OnZoomOutButton", ""}}},
      {"revive", {}, {{"OnCountineuButton", ""}}},
      {"retry", {}, {{"OnRetryButton", ""}}},
      {"menu", {}, {{"OnMenuButton", ""}}},
      {"leaderboard", {}, {{"OnLeaderboardButton", ""}}},
      {"resume", {}, {{"OnResumeButton", ""}}},
  };
  return roles;
}

// The pointer leads into the buttons vector: it goes stale when that vector grows or the sight is
// destroyed. Null means that no control with this role was showing.
const ButtonSight* HunterSight::Button(std::string_view role) const {
  for (const auto& b : buttons)
    if (b.role == role) return &b;
  return nullptr;
}

const HunterTarget* HunterSight::Target(uint32_t id) const {
  for (const auto& t : targets)
    if (t.sight.id == id) return &t;
  return nullptr;
}

namespace {

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
template <class T>
bool Shown(const engine::Ref<T>& r) {
  return r && Shown(r->gameObject());
}
bool Shown(const engine::Ref<engine::Object>& r) { return Shown(r.get()); }

// Climbs from the hit object to the root, so a hit on a child part counts for its control or
// zombie. A null hit gives false.
bool IsSelfOrBelow(Object* hit, Object* control) {
  for (Object* o = hit; o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == control) return true;
  return false;
}

}  // namespace

// Entries whose object is gone are dropped before the search, so a new object cannot inherit an
// old id. Numbers count up from 1, which leaves 0 free to mean no target.
uint32_t HunterEyes::IdOf(Object* o) {
  std::erase_if(ids_, [](const auto& p) { return !p.first; });
  for (const auto& [ref, id] : ids_)
    if (ref.get() == o) return id;
  ids_.push_back({o, nextId_});
  return nextId_++;
}

HunterSight HunterEyes::Look(double now) {
  HunterSight s;
  s.time = now;
  s.screenSize = engine::Input::screenSize();
  s.crosshair = s.screenSize * 0.5f;
  s.videoShowing = game::AdManager::VideoShowing();
  game::SurvivalUI* ui = game::SurvivalUI::Instance.get();
  // The defaults stand for a missing scene: not playing, full health, no targets and no buttons.
  if (!ui || !game::GameManagerSurvival::Instance) return s;
  s.guide = Shown(ui->guidPanel);
  s.start = Shown(ui->startPanel);
  s.saved = Shown(ui->loadLastSavePanel);
  s.paused = Shown(ui->pausePanel);
  s.gameOver = Shown(ui->gameOverPanel);
  s.scoped = Shown(ui->aimPanel);
  // Zooming in counts as playing even if gameUI is hidden meanwhile. The three flags used here
  // have to be set first.
  s.playing = !s.gameOver && !s.paused && (Shown(ui->gameUI) || s.scoped);
  s.health = ui->healthShown();
  s.cartridges = ui->cartridgesShown();
  s.crateHint = Shown(ui->HelthPackGuid);
  // Text that does not start with a number reads as 0.
  if (ui->totalKillText) s.kills = std::atoi(ui->totalKillText->text.c_str());
  LookAtWorld(s);
  LookAtButtons(s);
  return s;
}

void HunterEyes::LookAtWorld(HunterSight& s) {
  engine::Camera* cam = engine::Camera::main();
  game::PlayerManager* sniper = game::PlayerManager::PlayerManagerInstance.get();
  game::GameManagerSurvival* gm = game::GameManagerSurvival::Instance.get();
  if (!cam || !sniper) return;
  engine::Vec4 px = cam->pixelRect();
  // Replaces the screen centre set by Look with the centre of the camera's own viewport. It comes
  // before any target, since those behind the view are placed relative to it.
  s.crosshair = {px.x + px.z * 0.5f, px.y + px.w * 0.5f};
  Vec3 eye = cam->transform().position();
  Vec3 right = cam->transform().right();
  // Pixels per metre at one metre of depth. A viewport 1080 high with a 60 degree field of view
  // gives 540 / 0.577, about 935, so a 0.3 m radius at 30 m becomes a halfWidth of about 9 pixels.
  float focal = px.w * 0.5f / std::tan(cam->fieldOfView * 0.5f * engine::math::kDeg2Rad);
  int mask = sniper->bulletTargetLayer;

  auto see = [&](Object* o, Vec3 p, float radius, HunterTarget& t) {
    t.sight.id = IdOf(o);
    Vec3 sp = cam->WorldToScreenPoint(p);
    t.sight.depth = sp.z;
    if (sp.z > 0) {
      t.sight.screen = {sp.x, sp.y};
      t.sight.onScreen = sp.x >= px.x && sp.x <= px.x + px.z && sp.y >= px.y && sp.y <= px.y + px.w;
      t.halfWidth = radius / sp.z * focal;
    } else {
      // Behind the view: far off to the side it lies on.
      float side = glm::dot(p - eye, right) >= 0 ? 1.0f : -1.0f;
      // Two viewport widths from the crosshair is outside the view on either side: with a width of
      // 1920 and the crosshair at 960, x becomes 4800 or -2880. halfWidth stays 0.
      t.sight.screen = {s.crosshair.x + side * 2 * px.z, s.crosshair.y};
    }
    if (!t.sight.onScreen) return;
    Vec3 to = p - eye;
    float dist = glm::length(to);
    engine::RaycastHit hit;
    // The length test comes first because the direction is divided by it. The ray runs a metre
    // past the point, and the first thing it hits must belong to the object; hitting nothing
    // counts as not in sight.
    t.sight.inSight = dist > 1e-3f &&
                      engine::Physics::Raycast(eye, to / dist, hit, dist + 1, mask) &&
                      IsSelfOrBelow(hit.gameObject(), o);
  };

  // The zombies stand under the controller's parent object: no search of the whole scene.
  std::vector<game::zombieManager*> zombies;
  if (gm && gm->zombieParent) {
    for (engine::Transform* c : gm->zombieParent->children())
      if (auto* z = c->gameObject()->GetComponent<game::zombieManager>()) zombies.push_back(z);
  } else {
    zombies = Object::FindObjectsOfType<game::zombieManager>();
  }
  for (game::zombieManager* z : zombies) {
    if (z->isDead || z->health <= 0 || z->gameObject()->IsDestroying()) continue;
    if (!z->gameObject()->activeInHierarchy()) continue;
    Object* o = z->gameObject();
    HunterTarget t;
    // Fallback for a zombie without an enabled capsule: a point 1.1 m above its origin and a
    // radius of 0.3 m.
    float radius = 0.3f;
    Vec3 p = o->transform.position() + Vec3(0, 1.1f, 0);
    if (auto* body = o->GetComponent<engine::CapsuleCollider>(); body && body->enabled()) {
      p = body->bounds().center;
      radius = body->radius();
    }
    see(o, p, radius, t);
    t.biting = z->isArrived;
    // Keeps the smallest distance: hostage points at 12 m and 5 m give 5. With no points the
    // threat stays at 1e9.
    if (gm)
      for (auto& h : gm->hostagePoint)
        if (h) t.threat = std::min(t.threat, glm::length(h->position() - o->transform.position()));
    s.targets.push_back(t);
  }
  game::HelecopterManager* heli = game::HelecopterManager::Instance.get();
  if (heli && heli->firstAid && Shown(heli->firstAid)) {
    HunterTarget t;
    t.crate = true;
    see(heli->firstAid.get(), heli->firstAid->transform.position(), 0.7f, t);
    s.targets.push_back(t);
  }
}

void HunterEyes::LookAtButtons(HunterSight& s) {
  // Controls stay where they are: read them a few times a second (each test of what lies on
  // top lays the interface out again).
  bool fresh = controlsOwner_.get() != game::GameManagerSurvival::Instance.get();
  // A reading at 10.00 s still serves at 10.06 s, but not at 10.12 s. A new game manager overrides
  // this, so buttons of the previous scene are not handed on.
  if (!fresh && s.time - buttonsAt_ < kButtonLook) {
    s.buttons = lastButtons_;
    return;
  }
  buttonsAt_ = s.time;
  // Found again for every new survival scene (a retry loads a fresh one).
  if (controlsOwner_.get() != game::GameManagerSurvival::Instance.get()) {
    controlsOwner_ = game::GameManagerSurvival::Instance.get();
    controls_.clear();
    controlRoles_.clear();
    // Whether a control is showing is tested at each reading below, so controls can come and go
    // with their panels without a new search.
    for (engine::ui::Selectable* sel : Object::FindObjectsOfType<engine::ui::Selectable>(true)) {
      std::string role = RoleOf(sel->gameObject());
      if (role.empty()) continue;
      // The two vectors run in parallel: the role at an index belongs to the control at the same
      // index.
      controls_.push_back(sel->gameObject());
      controlRoles_.push_back(role);
    }
  }
  for (size_t i = 0; i < controls_.size(); ++i) {
    Object* o = controls_[i].get();
    if (!Shown(o)) continue;
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    auto* sel = o->GetComponent<engine::ui::Selectable>();
    if (!rt || !sel) continue;
    ButtonSight b;
    b.role = controlRoles_[i];
    b.rect = rt->screenRect();
    b.usable = sel->IsInteractable();
    // Only the centre is tested, as that is where a thumb would land. A panel covering it makes
    // the control untappable even while it is usable.
    Object* top = engine::ui::EventSystem::RaycastTop(b.rect.center());
    b.tappable = top && IsSelfOrBelow(top, o);
    // One entry per role: the first control found stands unless it is covered and a later one is
    // tappable. Two retry buttons, the first under a panel, leave the second.
    if (ButtonSight* old = const_cast<ButtonSight*>(s.Button(b.role))) {
      if (!old->tappable && b.tappable) *old = b;
      continue;
    }
    s.buttons.push_back(b);
  }
  lastButtons_ = s.buttons;
}

}  // namespace app::autoplay
