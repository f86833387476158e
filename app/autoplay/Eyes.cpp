/*
 * Builds one Sight per call from the live scene. Look first reads the level state and projects
 * living enemies through the camera, then refreshes the list of controls and texts, then reads
 * each of those as it stands at that moment. The lists may be kept between looks, so whatever
 * reads them checks again that an entry still exists and is active. Enemy ids and gathered hit
 * boxes also outlast a look, which lets a caller follow one enemy from sight to sight.
 */
#include "app/autoplay/Eyes.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/ShootController.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/hud/MainButton.h"
#include "game/services/AdManager.h"

namespace app::autoplay {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Order matters, as RoleOf returns the first role that fits. An empty name list leaves the click
// binding as the only way to recognise a role, and an empty argument accepts any bound one.
const std::vector<ButtonRole>& CampaignButtonRoles() {
  static const std::vector<ButtonRole> roles = {
      {"levelMode", {"LevelModeButton"}, {{"OnLevelMode", ""}}},
      {"play", {"PlayButton"}, {{"TapToPlay", ""}}},
      {"hat", {"HatButton"}, {{"OnGetHat", ""}}},
      {"coins", {"FreeCoinButton"}, {{"GetCoin", ""}}},
      {"closeSupply", {"GoButton"}, {{"ShowSupply", "false"}, {"ShowSupply", "0"}}},
      {"winContinue", {"ButtonNoAd"}, {{"OnContinue", ""}}},
      {"winVideo", {"ButtonAd"}, {{"X2RewardBtn", ""}}},
      {"loseContinue", {"CountinueButton"}, {{"ContinuesBtn", ""}}},
      {"loseReplay", {"NoAdButton", "ReplayButton"}, {{"Replay", ""}}},
      {"weapon", {}, {{"SelectWeapon", ""}}},
      {"shop", {}, {{"ShowShopMenu", "true"}}},
      {"closeShop", {}, {{"ShowShopMenu", "false"}}},
      {"gunsTab", {}, {{"OnGunSelectionBtn", ""}}},
      {"gunEntry", {}, {{"SelectGun", ""}}},
      {"buyGun", {}, {{"UnlockGun", ""}}},
      {"equipGun", {}, {{"EquipGun", ""}}},
  };
  return roles;
}

namespace {

// The click event of a control, if it has one content can bind.
const std::vector<engine::ui::PersistentCall>* ClickCalls(engine::ui::Selectable* s) {
  // The pointer leads into the component itself, so it must not be kept past the control's life. A
  // selectable of another kind yields null and can then be matched by name alone.
  if (auto* m = engine::ComponentCast<game::MainButton>(s)) return &m->m_OnClick.persistentCalls;
  if (auto* b = engine::ComponentCast<engine::ui::Button>(s)) return &b->onClick.persistentCalls;
  return nullptr;
}

// Climbs from the hit object through its parents, so a label or icon drawn on a button counts as
// the button. A null hit gives false.
bool IsSelfOrBelow(Object* hit, Object* control) {
  for (Object* o = hit; o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == control) return true;
  return false;
}

// The largest hit box among an enemy's, as they are posed now: where a player aims (its centre
// of mass). Measured every look, as the bot's aim was tuned with it.
engine::Collider* LargestHitBox(const std::vector<engine::Ref<engine::Collider>>& colliders) {
  engine::Collider* best = nullptr;
  // Starting below zero lets a flat box of volume 0 still be chosen. With the strict comparison
  // below, the first of two equal boxes wins.
  float bestVolume = -1;
  for (const auto& ref : colliders) {
    engine::Collider* c = ref.get();
    // The list was gathered earlier, so a collider may have gone or been switched off since.
    if (!c || !c->enabled() || c->isTrigger()) continue;
    Vec3 size = c->bounds().size();
    float volume = size.x * size.y * size.z;
    if (volume > bestVolume) {
      bestVolume = volume;
      best = c;
    }
  }
  return best;
}

bool Alive(game::EnemyBase* e) {
  using ES = game::EnemyBase::ENEMY_STATE;
  if (e->currentState == ES::Die) return false;
  if (e->gameObject()->IsDestroying()) return false;
  auto* health = e->gameObject()->GetComponentInChildren<game::BaseHealth>();
  if (!health) return false;  // nothing to shoot at
  if (health->dead) return false;
  // Health can be spent before the dead flag is set. The total must be above 0, so an enemy whose
  // total is still 0 is not taken for dead.
  if (auto* eh = engine::ComponentCast<game::EnemyHealth>(health))
    if (eh->totalHealth > 0 && eh->health <= 0) return false;
  return true;
}

}  // namespace

std::string Eyes::RoleOf(Object* o, std::string* argument) const {
  auto* sel = o->GetComponent<engine::ui::Selectable>();
  const auto* calls = sel ? ClickCalls(sel) : nullptr;
  for (const auto& r : roles_) {
    // A match by name leaves the argument untouched, even if the click is bound with one.
    if (std::find(r.names.begin(), r.names.end(), o->name) != r.names.end()) return r.role;
    if (!calls) continue;
    // The argument tells apart roles that share a method: ShowShopMenu bound with "true" gives
    // shop, with "false" closeShop.
    for (const auto& c : *calls)
      for (const auto& [method, arg] : r.methods)
        if (c.method == method && (arg.empty() || c.argument == arg)) {
          if (argument) *argument = c.argument;
          return r.role;
        }
  }
  return "";
}

uint32_t Eyes::IdOf(Object* o) {
  // Entries whose object has gone are dropped first. Their ids are not handed out again, since
  // nextId_ only climbs, so a remembered id can't come to mean another enemy.
  std::erase_if(ids_, [](const auto& p) { return !p.first; });
  for (const auto& [ref, id] : ids_)
    if (ref.get() == o) return id;
  ids_.push_back({o, nextId_});
  return nextId_++;
}

// Returns null when no hit box qualifies; the caller then aims at a point above the enemy's
// origin.
engine::Collider* Eyes::AimColliderOf(uint32_t id, Object* o) {
  std::erase_if(hitBoxes_, [](const HitBoxes& h) { return !h.enemy; });
  auto known = std::find_if(hitBoxes_.begin(), hitBoxes_.end(),
                            [id](const HitBoxes& h) { return h.id == id; });
  if (known == hitBoxes_.end()) {
    HitBoxes h{id, o, {}, {}};
    for (engine::Collider* c : o->GetComponentsInChildren<engine::Collider>())
      h.colliders.push_back(c);
    hitBoxes_.push_back(std::move(h));
    // push_back may move the vector's storage, so the iterator is taken anew.
    known = hitBoxes_.end() - 1;
  }
  if (!aimAtFirst_) return LargestHitBox(known->colliders);
  // The choice is made again only if the remembered collider no longer exists. One that is merely
  // disabled stays chosen.
  if (!known->first) known->first = LargestHitBox(known->colliders);
  return known->first.get();
}

Sight Eyes::Look(double now) {
  Sight s;
  s.time = now;
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) s.scene = scene->name();
  s.screenSize = engine::Input::screenSize();
  // A starting value: LookAtEnemies replaces it with the centre of the camera's view when there is
  // a camera.
  s.crosshair = s.screenSize * 0.5f;
  s.videoShowing = game::AdManager::VideoShowing();
  LookAtLevel(s);
  FindControls(now);
  LookAtButtons(s);
  LookAtTexts(s);
  return s;
}

void Eyes::FindControls(double now) {
  const void* scene = engine::SceneManager::GetActiveScene();
  // With a refresh of 2 s, a scan at 10.0 serves a look at 11.9, and one at 12.0 scans again. The
  // scene is compared by address only, so a change of scene forces a scan at once.
  if (controlsRefresh_ > 0 && scene == controlsScene_ && now - controlsAt_ < controlsRefresh_)
    return;
  controlsScene_ = scene;
  controlsAt_ = now;
  controls_.clear();
  texts_.clear();
  static const char* const kRead[] = {"CoinText", "DamageText", "SpeedText", "SlotsText",
                                      "EquipText"};
  // Hidden ones too when they are kept: a screen shows its own controls later.
  bool hidden = controlsRefresh_ > 0;
  for (engine::ui::Selectable* sel : Object::FindObjectsOfType<engine::ui::Selectable>(hidden)) {
    std::string argument;
    std::string role = RoleOf(sel->gameObject(), &argument);
    if (!role.empty()) controls_.push_back({sel, role, argument});
  }
  for (engine::ui::Text* t : Object::FindObjectsOfType<engine::ui::Text>(hidden))
    for (const char* n : kRead)
      if (t->gameObject()->name == n) texts_.push_back(t);
}

void Eyes::LookAtLevel(Sight& s) {
  game::GameManager* gm = game::GameManager::Instance.get();
  if (!gm || !gm->gameObject()->activeInHierarchy()) return;
  s.gameState = static_cast<int>(gm->currentGameState);
  if (gm->levelData) s.levelType = static_cast<int>(gm->levelData->currentLevelType);

  game::Player* player = gm->player.get();
  // The bar's fill is preferred because it is what a player sees. The ratio is the fallback,
  // guarded against a maximum of 0.
  if (player && player->healthBar)
    s.health = player->healthBar->healthFill();
  else if (gm->playerHPMax > 0)
    s.health = gm->currentPlayerHP / gm->playerHPMax;

  // Sight lines use the mask of the player's own shots where there is one, so the same layers
  // block both.
  int mask = engine::Physics::DefaultRaycastLayers;
  if (player && player->shootController) mask = player->shootController->shotMask;
  LookAtEnemies(s, engine::Camera::main(), mask, player ? player->gameObject() : nullptr);
}

void Eyes::LookAtEnemies(Sight& s, engine::Camera* cam, int mask, const Object* self) {
  if (cam) LookAtEnemies(s, cam, mask, self, Object::FindObjectsOfType<game::EnemyBase>());
}

void Eyes::LookAtEnemies(Sight& s, engine::Camera* cam, int mask, const Object* self,
                         const std::vector<game::EnemyBase*>& among) {
  if (!cam) return;
  engine::Vec4 px = cam->pixelRect();
  // pixelRect holds x, y, width and height: (0, 0, 1920, 1080) puts the crosshair at (960, 540).
  s.crosshair = {px.x + px.z * 0.5f, px.y + px.w * 0.5f};
  Vec3 eye = cam->transform().position();
  Vec3 right = cam->transform().right();
  for (game::EnemyBase* e : among) {
    if (!e || !e->gameObject()->activeInHierarchy() || !Alive(e)) continue;
    Object* o = e->gameObject();
    TargetSight t;
    t.id = IdOf(o);
    engine::Collider* aimAt = AimColliderOf(t.id, o);
    // In the aim-at-first mode the remembered box may be disabled by now, hence the second check.
    Vec3 p = aimAt && aimAt->enabled() ? aimAt->bounds().center
                                       : o->transform.position() + Vec3(0, 1.2f, 0);
    t.world = p;
    t.boss = game::EnemyBase::IsBoss(e->currentType);
    Vec3 sp = cam->WorldToScreenPoint(p);
    t.depth = sp.z;
    if (sp.z > 0) {
      t.screen = {sp.x, sp.y};
      t.onScreen = sp.x >= px.x && sp.x <= px.x + px.z && sp.y >= px.y && sp.y <= px.y + px.w;
    } else {
      // Behind the view: far off to the side it lies on.
      float side = glm::dot(p - eye, right) >= 0 ? 1.0f : -1.0f;
      // A point behind the camera projects mirrored, so only its side is used. With a view 1920
      // wide and the crosshair at 960, x becomes 4800 or -2880.
      t.screen = {s.crosshair.x + side * 2 * px.z, s.crosshair.y};
    }
    if (t.onScreen) {
      Vec3 to = p - eye;
      float dist = glm::length(to);
      // Stays true if the ray meets nothing. The length check below also keeps the direction from
      // being divided by zero.
      t.inSight = true;
      // One ray through the bot's own body: the first thing past it is the enemy or not.
      engine::RaycastHit hit;
      if (dist > 1e-3f && engine::Physics::RaycastIgnoring(eye, to / dist, hit, dist + 0.5f, mask,
                                                           self ? &self->transform : nullptr))
        if (Object* ho = hit.gameObject())
          t.inSight = ho->GetComponentInParent<game::EnemyBase>() == e;
    }
    s.targets.push_back(t);
  }
}

void Eyes::LookAtButtons(Sight& s) {
  // Both vectors grow together, so index i means the same control in shown, centres and tops. The
  // pointers stay valid because controls_ isn't changed here.
  std::vector<std::pair<const Control*, engine::ui::Rect>> shown;
  std::vector<Vec2> centres;
  for (const Control& c : controls_) {
    engine::ui::Selectable* sel = c.selectable.get();
    if (!sel || !sel->gameObject()->activeInHierarchy() || sel->gameObject()->IsDestroying())
      continue;
    auto* rt = sel->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rt) continue;
    shown.push_back({&c, rt->screenRect()});
    centres.push_back(shown.back().second.center());
  }
  // What lies on top at each control's centre, in one pass.
  std::vector<Object*> tops = engine::ui::EventSystem::RaycastTops(centres);
  for (size_t i = 0; i < shown.size(); ++i) {
    engine::ui::Selectable* sel = shown[i].first->selectable.get();
    Object* o = sel->gameObject();
    const std::string& role = shown[i].first->role;
    const std::string& argument = shown[i].first->argument;
    ButtonSight b;
    b.role = role;
    b.argument = argument;
    b.rect = shown[i].second;
    b.usable = sel->IsInteractable();
    Object* top = tops[i];
    b.tappable = top && IsSelfOrBelow(top, o);
    if (engine::Transform* icon = o->transform.Find("Icon"))
      if (auto* img = icon->gameObject()->GetComponent<engine::ui::UiImage>())
        b.picture = img->sprite.path();
    if (engine::Transform* frame = o->transform.Find("Selected"))
      b.highlighted = frame->gameObject()->activeInHierarchy();
    for (engine::ui::Text* t : o->GetComponentsInChildren<engine::ui::Text>())
      if (!t->text.empty()) {
        b.label = t->text;
        break;
      }
    // Two controls of one role (replay and decline): keep the one that can be tapped.
    if (ButtonSight* old = const_cast<ButtonSight*>(s.Button(role, argument))) {
      // An earlier button is replaced only when it is covered and the new one is not; otherwise
      // the first found stays.
      if (!old->tappable && b.tappable) *old = b;
      continue;
    }
    s.buttons.push_back(b);
  }
}

void Eyes::LookAtTexts(Sight& s) {
  for (const auto& ref : texts_)
    if (engine::ui::Text* t = ref.get(); t && t->gameObject()->activeInHierarchy())
      s.texts.push_back({t->gameObject()->name, t->text});
}

}  // namespace app::autoplay
