/*
 * Runs a zombie from spawn to removal. Start dresses it and launches a routine that waits, picks a
 * hostage point and sets the navigation agent walking; arrival swaps walking for the attack
 * animation, whose event adds bites to the run's shared hit total. Death stops the agent and the
 * colliders, then asks for a replacement, counts the kill and saves. The flags isDead and
 * isArrived decide which of these steps may still happen, and the game manager and screen are
 * looked up when needed.
 */
#include "game/survival/zombieManager.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/services/AudioManager.h"
#include "game/survival/AudioManagerSurvival.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/HostageManager.h"
#include "game/survival/SurvivalUI.h"

namespace game {

namespace {

constexpr float kRemoveAfter = 2;  // seconds a dead zombie lies before it goes

// Gives a pointer to a random element, or null for an empty list, so callers can skip the step.
// The index relies on Range leaving out its upper bound: with three entries it must give 0, 1 or
// 2.
template <class T>
T* Pick(std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void SetShown(const engine::Ref<engine::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Warning icon i and the shared background.
void ShowWarning(int i, bool on) {
  SurvivalUI* ui = SurvivalUI::Instance.get();
  if (!ui) return;
  if (i >= 0 && i < static_cast<int>(ui->warningIcon.size()))
    SetShown(ui->warningIcon[static_cast<size_t>(i)], on);
  SetShown(ui->warningBack, on);
}

}  // namespace

void zombieManager::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("cloths", cloths);
  v("heads", heads);
  v("currentCloth", currentCloth);
  v("currentHead", currentHead);
  v("deathAnimationKey", deathAnimationKey);
  v("attackAnimationKey", attackAnimationKey);
  v("runAnimationKey", runAnimationKey);
  v("walkAnimationKey", walkAnimationKey);
  v("armCollider", armCollider);
  v("zombieAudio", zombieAudio);
  v("audios", audios);
}

void DangerZone::Fields(engine::FieldVisitor& v) { v("hostageManager", hostageManager); }

void zombieManager::Start() {
  SetRandomAudio();
  zombieNavAgent = GetComponent<engine::NavMeshAgent>();
  zombieAnimator = GetComponent<engine::Animator>();
  health = 2;
  SetRandomSkin();
  StartCoroutine(SetZombiePath());
}

void zombieManager::Update() {
  voiceTime += engine::Time::deltaTime;
  if (voiceTime > kVoiceEvery) {
    voiceTime = 0;
    SetRandomAudio();
  }
}

void zombieManager::SetRandomAudio() {
  if (!zombieAudio) return;
  if (auto* clip = Pick(audios)) zombieAudio->PlayOneShot(*clip);
}

void zombieManager::SetRandomSkin() {
  // Hiding comes before showing: if the pick is the piece already worn, the reverse order would
  // leave it hidden.
  SetShown(currentCloth, false);
  if (auto* c = Pick(cloths)) SetShown(*c, true);
  SetShown(currentHead, false);
  if (auto* h = Pick(heads)) SetShown(*h, true);
}

void zombieManager::PlayState(const std::string& state) {
  if (zombieAnimator && !state.empty()) zombieAnimator->Play(state);
}

engine::Routine zombieManager::SetZombiePath() {
  co_await engine::WaitSeconds{kWait};
  // Hostages come back after the zombies when a run is continued.
  co_await engine::WaitUntil{[] {
    GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
    return gm && !gm->hostagePoint.empty();
  }};
  // The zombie can die during the waits, and a dead one must not start walking. The wait above has
  // made sure that the manager exists and hostagePoint isn't empty.
  if (isDead || isArrived) co_return;
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  PlayState(walkAnimationKey);
  randomSelectionHostage = engine::Random::Range(0, static_cast<int>(gm->hostagePoint.size()));
  engine::Transform* target = gm->hostagePoint[static_cast<size_t>(randomSelectionHostage)].get();
  walking_ = true;
  if (zombieNavAgent) {
    zombieNavAgent->speed = gm->difficultySpeed + speed;
    if (target) zombieNavAgent->SetDestination(target->position());
  }
}

// Lowers health without checking for zero; ZombieDeath has to be called separately. After arrival
// the hit still counts but the attack goes on. Otherwise the new speed comes from the variant's
// own speed alone: with speed 1 it becomes 1 to 2.5.
void zombieManager::GetDamage() {
  health -= 1;
  if (isArrived) return;
  PlayState(runAnimationKey);
  if (zombieNavAgent) zombieNavAgent->speed = speed * engine::Random::Range(kRunMin, kRunMax);
}

void zombieManager::ArriveToTarget() {
  if (isDead) return;
  if (zombieNavAgent) zombieNavAgent->SetEnabled(false);
  PlayState(attackAnimationKey);
  isArrived = true;
}

void zombieManager::DamageHostage() {
  if (isDead) return;
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  if (!gm) return;
  // The warning is that of the hostage it set out for, whichever one stopped it.
  ShowWarning(randomSelectionHostage, true);
  gm->currentHit += GameManagerSurvival::kBite;
  if (SurvivalUI* ui = SurvivalUI::Instance.get()) ui->SetFillHealth();
  if (AudioManager::instance && AudioManager::instance->zombieBit) {
    engine::AudioSource* s = AudioManager::instance->zombieBit.get();
    if (s->clip) s->PlayOneShot(s->clip);
  }
}

bool zombieManager::OnAnimationEvent(const std::string& name) {
  if (name != "DamageHostage") return false;
  DamageHostage();
  return true;
}

void zombieManager::ZombieDeath() {
  // Death runs once: a second call would spawn another replacement and count the kill twice.
  if (isDead) return;
  isDead = true;
  walking_ = false;
  if (AudioManagerSurvival::Instance) AudioManagerSurvival::Instance->ZombieDeathPlay();
  if (zombieNavAgent) zombieNavAgent->SetEnabled(false);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  for (auto& c : armCollider)
    if (c) c->SetEnabled(false);
  ShowWarning(randomSelectionHostage, false);
  if (auto* key = Pick(deathAnimationKey)) PlayState(*key);
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  if (gm) gm->SpawnZombie();
  if (SurvivalUI* ui = SurvivalUI::Instance.get())
    ui->AddTotalKill();
  else if (gm)
    gm->totalKill += 1;
  engine::Object::Destroy(gameObject(), kRemoveAfter);
  // Saving comes last, after the replacement has been asked for and the kill has been passed on.
  if (gm) gm->SaveData();
}

}  // namespace game
