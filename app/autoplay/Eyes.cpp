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
#include "engine/ui/UiSystem.h"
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
  if (auto* m = engine::ComponentCast<game::MainButton>(s)) return &m->m_OnClick.persistentCalls;
  if (auto* b = engine::ComponentCast<engine::ui::Button>(s)) return &b->onClick.persistentCalls;
  return nullptr;
}

bool IsSelfOrBelow(Object* hit, Object* control) {
  for (Object* o = hit; o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == control) return true;
  return false;
}

// Centre of mass as a player aims at it: the middle of the largest hit box.
Vec3 AimPoint(Object* enemy) {
  Vec3 best = enemy->transform.position() + Vec3(0, 1.2f, 0);
  float bestVolume = -1;
  for (engine::Collider* c : enemy->GetComponentsInChildren<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger()) continue;
    engine::Bounds b = c->bounds();
    Vec3 size = b.size();
    float volume = size.x * size.y * size.z;
    if (volume > bestVolume) {
      bestVolume = volume;
      best = b.center;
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
  if (auto* eh = engine::ComponentCast<game::EnemyHealth>(health))
    if (eh->totalHealth > 0 && eh->health <= 0) return false;
  return true;
}

}  // namespace

std::string Eyes::RoleOf(Object* o, std::string* argument) const {
  auto* sel = o->GetComponent<engine::ui::Selectable>();
  const auto* calls = sel ? ClickCalls(sel) : nullptr;
  for (const auto& r : roles_) {
    if (std::find(r.names.begin(), r.names.end(), o->name) != r.names.end()) return r.role;
    if (!calls) continue;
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
  std::erase_if(ids_, [](const auto& p) { return !p.first; });
  for (const auto& [ref, id] : ids_)
    if (ref.get() == o) return id;
  ids_.push_back({o, nextId_});
  return nextId_++;
}

Sight Eyes::Look(double now) {
  Sight s;
  s.time = now;
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) s.scene = scene->name();
  s.screenSize = engine::Input::screenSize();
  s.crosshair = s.screenSize * 0.5f;
  if (auto* ads = game::AdManager::instance.get())
    s.videoShowing = ads->rewardedVideo.state() == game::LocalRewardedVideo::State::Showing;
  LookAtLevel(s);
  LookAtButtons(s);
  LookAtTexts(s);
  return s;
}

void Eyes::LookAtLevel(Sight& s) {
  game::GameManager* gm = game::GameManager::Instance.get();
  if (!gm || !gm->gameObject()->activeInHierarchy()) return;
  s.gameState = static_cast<int>(gm->currentGameState);
  if (gm->levelData) s.levelType = static_cast<int>(gm->levelData->currentLevelType);

  game::Player* player = gm->player.get();
  if (player && player->healthBar)
    s.health = player->healthBar->healthFill();
  else if (gm->playerHPMax > 0)
    s.health = gm->currentPlayerHP / gm->playerHPMax;

  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec4 px = cam->pixelRect();
  s.crosshair = {px.x + px.z * 0.5f, px.y + px.w * 0.5f};
  Vec3 eye = cam->transform().position();
  Vec3 right = cam->transform().right();
  int mask = engine::Physics::DefaultRaycastLayers;
  if (player && player->shootController) mask = player->shootController->shotMask;
  const engine::Transform* playerBody = player ? &player->gameObject()->transform : nullptr;

  for (game::EnemyBase* e : Object::FindObjectsOfType<game::EnemyBase>()) {
    if (!Alive(e)) continue;
    Object* o = e->gameObject();
    Vec3 p = AimPoint(o);
    TargetSight t;
    t.id = IdOf(o);
    t.boss = game::EnemyBase::IsBoss(e->currentType);
    Vec3 sp = cam->WorldToScreenPoint(p);
    t.depth = sp.z;
    if (sp.z > 0) {
      t.screen = {sp.x, sp.y};
      t.onScreen = sp.x >= px.x && sp.x <= px.x + px.z && sp.y >= px.y && sp.y <= px.y + px.w;
    } else {
      // Behind the view: far off to the side it lies on.
      float side = glm::dot(p - eye, right) >= 0 ? 1.0f : -1.0f;
      t.screen = {s.crosshair.x + side * 2 * px.z, s.crosshair.y};
    }
    if (t.onScreen) {
      Vec3 to = p - eye;
      float dist = glm::length(to);
      t.inSight = true;
      // One ray through the player's own body: the first thing past it is the enemy or not.
      engine::RaycastHit hit;
      if (dist > 1e-3f &&
          engine::Physics::RaycastIgnoring(eye, to / dist, hit, dist + 0.5f, mask, playerBody))
        if (Object* ho = hit.gameObject())
          t.inSight = ho->GetComponentInParent<game::EnemyBase>() == e;
    }
    s.targets.push_back(t);
  }
}

void Eyes::LookAtButtons(Sight& s) {
  // One layout for every control's tap test (and the bot's own tests this frame).
  engine::ui::UiSystem::Layout();
  for (engine::ui::Selectable* sel : Object::FindObjectsOfType<engine::ui::Selectable>()) {
    Object* o = sel->gameObject();
    std::string argument;
    std::string role = RoleOf(o, &argument);
    if (role.empty()) continue;
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    if (!rt) continue;
    ButtonSight b;
    b.role = role;
    b.argument = argument;
    b.rect = rt->screenRect();
    b.usable = sel->IsInteractable();
    Object* top = engine::ui::EventSystem::RaycastTopLaidOut(b.rect.center());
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
      if (!old->tappable && b.tappable) *old = b;
      continue;
    }
    s.buttons.push_back(b);
  }
}

void Eyes::LookAtTexts(Sight& s) {
  static const char* const kRead[] = {"CoinText", "DamageText", "SpeedText", "SlotsText",
                                      "EquipText"};
  for (engine::ui::Text* t : Object::FindObjectsOfType<engine::ui::Text>()) {
    const std::string& name = t->gameObject()->name;
    for (const char* n : kRead)
      if (name == n) s.texts.push_back({name, t->text});
  }
}

}  // namespace app::autoplay
