/*
 * Drives a character through a level as a small state machine shared with GameManager.
 * StartSpawnMove loads a path and sets PLAYER_MOVING; Update then watches for arrival at each
 * node, and the last one switches to SUPPLY and opens the supply panel. ActiveWave later moves on
 * to COVER and refreshes the enemy count. Vehicle levels skip the walking: Update only keeps the
 * aim shown, and TrainMove slides the vehicle and starts the wave from a tween's completion. The
 * path, its index and the reached flags are shared by these steps and reset together in LoadPath.
 */
#include "game/campaign/Player.h"

#include <string>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/JeepCar.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"

namespace game {

using engine::Transform;
using engine::Vec3;
using GS = GameManager::GAME_STATE;
using LevelType = GameLevelData::LevelType;

namespace {
// Used for both the camera's and the vehicle's slide, so the two take equally long.
constexpr float kTrainMoveSeconds = 5;
// Applies only when the character has no agent component; a disabled agent still supplies its own
// speed.
constexpr float kWalkSpeedWithoutAgent = 3.5f;

GameManager* Gm() { return GameManager::Instance.get(); }
// Null while there is no manager or no level data, so callers test the result before using it.
GameLevelData* Level() { return Gm() ? Gm()->levelData.get() : nullptr; }
bool VehicleLevel() {
  GameLevelData* l = Level();
  return l && (l->currentLevelType == LevelType::PLAYER_CAR ||
               l->currentLevelType == LevelType::PLAYER_TRAIN);
}
// The manager's own reference wins; the shared instance is only the fallback, and the result can
// still be null.
CameraBehaviour* Behaviour() {
  GameManager* gm = Gm();
  if (gm && gm->cameraBehavior) return gm->cameraBehavior.get();
  return CameraBehaviour::instance.get();
}
bool HudPaused() { return UIManager::Instance && UIManager::Instance->isPause; }
}  // namespace

// patrolPath and reachNode are left out because LoadPath rebuilds both from the level data.
void Player::Fields(engine::FieldVisitor& v) {
  v("shootController", shootController);
  v("animatorController", animatorController);
  v("nav", nav);
  v("currentPathIndex", currentPathIndex);
  v("playerCollider", playerCollider);
  v("healthBar", healthBar);
  v("shootAnim", shootAnim);
  v("idleAnim", idleAnim);
  v("runAnim", runAnim);
  v("winAnim", winAnim);
  v("dieAnim", dieAnim);
  v("coverAnim", coverAnim);
  v("standCarAnim", standCarAnim);
}

void Player::Awake() {
  if (!shootController) shootController = GetComponent<ShootController>();
  if (!animatorController) animatorController = GetComponent<engine::Animator>();
  if (!nav) nav = GetComponent<engine::NavMeshAgent>();
  if (!playerCollider) playerCollider = GetComponent<engine::Collider>();
  if (!healthBar) healthBar = gameObject()->GetComponentInChildren<PlayerHealthBar>(true);
}

// An empty state name leaves the current animation running, so a character may lack some of the
// clips.
void Player::CrossFade(const std::string& state) {
  if (animatorController && !state.empty()) animatorController->CrossFade(state, 0);
}

engine::BoxCollider* Player::PostureBox() const { return GetComponent<engine::BoxCollider>(); }

// The comparison is exact: a box whose size matches neither constant reports an empty name.
const char* Player::PostureName() const {
  engine::BoxCollider* box = PostureBox();
  if (!box) return "";
  if (box->size() == kCoverBox) return "Cover";
  if (box->size() == kStandBox) return "Stand";
  return "";
}

void Player::SetPosture(const Vec3& size) {
  engine::BoxCollider* box = PostureBox();
  if (!box) return;
  box->SetSize(size);
  // The box stands on the feet whatever its height.
  Vec3 c = box->center();
  // Half the height puts the bottom face at local y 0: the cover box gets centre y 0.375 and the
  // standing box 0.95. The x and z of the centre are kept.
  box->SetCenter(Vec3(c.x, size.y * 0.5f, c.z));
}

void Player::ShowAim(bool show) {
  UIManager* ui = UIManager::Instance.get();
  if (ui && ui->aim) ui->aim->SetActive(show);
}

// Turns the saved slot number into a gun index. With slot 2 and three HUD slots, the third entry's
// index is returned; with only two, the setting "Slot2" is read, with 0 as its default.
int Player::SelectedGun() const {
  int slot = SaveLoadSystem::Instance()->Data->GetLevelCurrentWeponIndex();
  UIManager* ui = UIManager::Instance.get();
  GameMenu* menu = ui ? ui->gameMenu.get() : nullptr;
  if (menu && slot >= 0 && slot < static_cast<int>(menu->weaponSlotList.size()))
    return menu->weaponSlotList[static_cast<size_t>(slot)].index;
  // No HUD slot: the gun stored for that slot.
  return engine::Settings::GetInt("Slot" + std::to_string(slot), 0);
}

void Player::Init() {
  currentPathIndex = 0;
  if (VehicleLevel()) {
    CrossFade(standCarAnim);
    // A negative id makes ShootController::Init return at once, so no gun is taken in hand on a
    // vehicle level.
    if (shootController) shootController->Init(-1);
    GameLevelData* level = Level();
    if (level && level->playerCar)
      if (auto* jeep = level->playerCar->gameObject()->GetComponent<JeepCar>()) jeep->Init();
    // The agent is switched off because the vehicle, not the navmesh, moves the character here;
    // the on-foot branch below switches it on again.
    if (nav) nav->SetEnabled(false);
    return;
  }
  CrossFade(idleAnim);
  if (shootController) shootController->Init(SelectedGun());
  if (nav) nav->SetEnabled(true);
}

// Clears the old path before checking the level's index, so a bad index leaves an empty path and
// Update has nothing to follow. reachNode must stay the same length as patrolPath, as Update and
// ArriveAtNode use one index for both.
void Player::LoadPath() {
  patrolPath.clear();
  reachNode.clear();
  currentPathIndex = 0;
  GameLevelData* level = Level();
  if (!level || level->currentPlayerPath < 0 ||
      level->currentPlayerPath >= static_cast<int>(level->playerPathList.size()))
    return;
  for (const auto& node :
       level->playerPathList[static_cast<size_t>(level->currentPlayerPath)].path) {
    patrolPath.push_back(node);
    reachNode.push_back(false);
  }
}

// A bad index, an empty node or an inactive agent is ignored without a message. In the last case
// Update moves the character with StepWithoutAgent instead.
void Player::SendToNode(int index) {
  if (index < 0 || index >= static_cast<int>(patrolPath.size()) || !patrolPath[index]) return;
  if (nav && nav->isActiveAndEnabled()) nav->SetDestination(patrolPath[index]->position());
}

void Player::StartSpawnMove() {
  GameManager* gm = Gm();
  if (gm) gm->isTimeCount = false;
  CrossFade(runAnim);
  // Must precede SendToNode, which reads the patrolPath filled here; it also returns the index to
  // 0.
  LoadPath();
  SendToNode(0);
  if (CameraBehaviour* b = Behaviour()) b->Switch3RD();
  if (gm) gm->currentGameState = GS::PLAYER_MOVING;
  ShowAim(false);
}

void Player::Update() {
  GameManager* gm = Gm();
  if (!gm || !gm->levelData) return;
  if (VehicleLevel()) {
    // Repeated every frame on vehicle levels, so the aim comes back even if something else hides
    // it.
    ShowAim(true);
    return;
  }
  if (gm->currentGameState != GS::PLAYER_MOVING) return;
  // The reached flag keeps one node from being handled twice, as the index stays on the last node
  // once the path is done.
  if (currentPathIndex < 0 || currentPathIndex >= static_cast<int>(patrolPath.size()) ||
      reachNode[static_cast<size_t>(currentPathIndex)])
    return;
  Transform* node = patrolPath[static_cast<size_t>(currentPathIndex)].get();
  if (!node) return;
  // Without an agent component the tolerance is 0, so the character has to stand exactly on the
  // node to arrive.
  float tolerance = nav ? nav->stoppingDistance : 0;
  // The agent's own arrival counts too: the mesh may sit a little off the node's height.
  bool agentArrived = nav && nav->isActiveAndEnabled() && nav->isOnNavMesh() && nav->hasPath() &&
                      !nav->pathPending() &&
                      engine::math::Distance(nav->destination(), node->position()) < 1e-3f &&
                      nav->remainingDistance() <= tolerance;
  // Either test is enough. The agent's one also requires its destination to lie on this node, so
  // that a finished path to the previous node cannot count as arrival here just after the index
  // has advanced.
  if (agentArrived ||
      engine::math::Distance(transform().position(), node->position()) <= tolerance) {
    ArriveAtNode();
    return;
  }
  // Covers a missing agent, an inactive one and a scene with no baked mesh; otherwise the agent
  // moves the character by itself.
  if (!nav || !nav->isActiveAndEnabled() || !engine::NavMesh::IsBaked()) StepWithoutAgent();
}

void Player::StepWithoutAgent() {
  if (!warnedNoAgent_) {
    warnedNoAgent_ = true;
    engine::Log::Warning("Player '" + gameObject()->name +
                         "': no navigation agent on a mesh; walking straight to the nodes");
  }
  // Relies on Update having checked the index and the node just before.
  Transform* node = patrolPath[static_cast<size_t>(currentPathIndex)].get();
  // At 3.5 units per second, a frame of 0.02 s moves the character at most 0.07 units.
  float speed = nav ? nav->speed : kWalkSpeedWithoutAgent;
  transform().SetPosition(engine::math::MoveTowards(transform().position(), node->position(),
                                                    speed * engine::Time::deltaTime));
}

// Called only from Update, which has already made sure of the manager, the index and the node, so
// none of them is tested again.
void Player::ArriveAtNode() {
  GameManager* gm = Gm();
  size_t i = static_cast<size_t>(currentPathIndex);
  reachNode[i] = true;
  Transform* node = patrolPath[i].get();
  // On a path of three nodes, indices 0 and 1 go on to the next node, while index 2 falls through
  // to the supply stop.
  if (i + 1 < patrolPath.size()) {
    // Corners turn the camera only on the way, never at the cover point itself.
    if (GameCamera* cam = GameCamera::Instance.get()) {
      if (node->gameObject()->CompareTag("TurnLeft")) cam->TurnLeftCam();
      if (node->gameObject()->CompareTag("TurnRight")) cam->TurnRightCam();
    }
    // Advance first, then send: Update compares the agent's destination with the node at the new
    // index.
    currentPathIndex += 1;
    SendToNode(currentPathIndex);
    return;
  }
  // Leaving PLAYER_MOVING is what stops Update from following the path any further.
  gm->currentGameState = GS::SUPPLY;
  UIManager* ui = UIManager::Instance.get();
  if (ui && ui->gameMenu) ui->gameMenu->ShowSupply(true);
  ShowAim(true);
}

void Player::ActiveWave() {
  GameManager* gm = Gm();
  if (!gm) return;
  gm->currentGameState = GS::COVER;
  if (!gm->levelData) return;
  // The count is stored before UpdateEnemiesStatus, so the status is refreshed with the new
  // segment's number already in place.
  gm->levelData->currentEnemyInSegment = gm->levelData->GetEnemiesTotalInSegment();
  gm->UpdateEnemiesStatus();
  // The index still holds the last node reached. A path of one node leaves it at 0 and starts no
  // wave here, while a path of three leaves it at 2 and does.
  if (currentPathIndex > 0) gm->levelData->ActiveNextWave();
}

void Player::TrainMove() {
  LoadPath();
  CameraBehaviour* behaviour = Behaviour();
  if (behaviour) behaviour->SwitchTrainMove();
  GameLevelData* level = Level();
  if (patrolPath.empty() || !patrolPath.front() || !level) return;
  // Only the first node's x matters; the slide is along that axis and further nodes of the path
  // are not used.
  float x = patrolPath.front()->position().x;
  if (engine::Camera* main = engine::Camera::main())
    engine::Tweens::MoveX(main->transform(), x, kTrainMoveSeconds);
  if (!level->playerCar) {
    engine::Log::Warning("Player: the train level has no vehicle to slide");
    return;
  }
  // The callback runs seconds later, so it tests this reference and looks up the manager and the
  // level again instead of keeping their plain pointers.
  engine::Ref<Player> self = this;
  engine::Tweens::MoveX(*level->playerCar, x, kTrainMoveSeconds).OnComplete([self, x] {
    GameManager* gm = Gm();
    GameLevelData* l = Level();
    if (!self || !gm || !l) return;
    CameraBehaviour* b = Behaviour();
    if (b && b->trainShootCameraTrans) {
      Vec3 p = b->trainShootCameraTrans->position();
      // The shooting camera's mount is brought to the new x before SwitchTrainShot, keeping its
      // own height and depth.
      b->trainShootCameraTrans->SetPosition(Vec3(x, p.y, p.z));
    }
    l->currentEnemyInSegment = l->GetEnemiesTotalInSegment();
    gm->UpdateEnemiesStatus();
    l->ActiveNextWave();
    if (b) b->SwitchTrainShot();
  });
}

void Player::Cover() {
  // A pause leaves both the pose and the hit box alone, so the two stay in step.
  if (HudPaused()) return;
  CrossFade(coverAnim);
  SetPosture(kCoverBox);
}

void Player::Fire() {
  if (HudPaused()) return;
  CrossFade(shootAnim);
  SetPosture(kStandBox);
}

// Only switches icons on; when neither item is held it hides the bar and leaves the icons as they
// were. A held flag counts only when it equals 1.
void Player::InitSupply() {
  GameManager* gm = Gm();
  SupplyManager* supply = gm ? gm->supplyManager.get() : nullptr;
  if (!supply || !healthBar) return;
  auto show = [](engine::Object* o, bool on) {
    if (o) o->SetActive(on);
  };
  // A missing bar becomes null here, which the helper above skips.
  engine::Object* bar = healthBar->greenBar ? healthBar->greenBar->gameObject() : nullptr;
  if (supply->hasShied == 1) {
    show(bar, true);
    show(healthBar->shieldIcon.get(), true);
  }
  if (supply->hasHat == 1) {
    show(bar, true);
    show(healthBar->hatIcon.get(), true);
  }
  if (supply->hasShied != 1 && supply->hasHat != 1) show(bar, false);
}

void Player::GetHat() {
  GameManager* gm = Gm();
  if (!gm || !gm->supplyManager) return;
  // The flag is set before the manager is told, and it stands even if there is no health bar to
  // show the item on.
  gm->supplyManager->hasHat = 1;
  gm->ResetSupply();
  gm->UpdateHat();
  if (!healthBar) return;
  if (healthBar->greenBar) healthBar->greenBar->gameObject()->SetActive(true);
  if (healthBar->hatIcon) healthBar->hatIcon->SetActive(true);
}

void Player::GetShield() {
  GameManager* gm = Gm();
  if (!gm || !gm->supplyManager) return;
  gm->supplyManager->hasShied = 1;
  gm->ResetSupply();
  gm->UpdateShield();
  if (!healthBar) return;
  if (healthBar->greenBar) healthBar->greenBar->gameObject()->SetActive(true);
  if (healthBar->shieldIcon) healthBar->shieldIcon->SetActive(true);
}

void Player::WinAnimation() { CrossFade(winAnim); }

// Respawn undoes the disabled collider and the stopped agent, but not the pose; that needs another
// animation call.
void Player::DieAnimation() {
  if (playerCollider) playerCollider->SetEnabled(false);
  // The body stays where it fell.
  if (nav && nav->isActiveAndEnabled()) nav->isStopped = true;
  CrossFade(dieAnim);
}

void Player::Respawn() {
  if (playerCollider) playerCollider->SetEnabled(true);
  if (nav) nav->isStopped = false;
}

}  // namespace game
