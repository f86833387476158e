#pragma once
// A zombie: waits a moment where it was spawned, walks to one of the hostages, runs once hit,
// bites the hostage it reaches (one bite per bite-animation event) and dies from the second hit,
// bringing a replacement, a kill and a save of the run.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace game {

class zombieManager : public engine::Component, public engine::IAnimationEvents {
 public:
  static constexpr float kWait = 2.5f;                 // seconds before it starts walking
  static constexpr float kVoiceEvery = 30;             // seconds between two groans
  static constexpr float kRunMin = 1, kRunMax = 2.5f;  // speed factor once hit

  int health = 2;
  float speed = 1;  // the variant's own walking speed
  std::vector<engine::Ref<engine::Object>> cloths;
  std::vector<engine::Ref<engine::Object>> heads;
  engine::Ref<engine::Object> currentCloth;
  engine::Ref<engine::Object> currentHead;
  std::vector<std::string> deathAnimationKey;
  std::string attackAnimationKey = "attack";
  std::string runAnimationKey = "run";
  std::string walkAnimationKey = "walk";
  std::vector<engine::Ref<engine::Collider>> armCollider;
  engine::Ref<engine::AudioSource> zombieAudio;
  std::vector<engine::Asset<engine::AudioClip>> audios;
  engine::Ref<engine::NavMeshAgent> zombieNavAgent;
  engine::Ref<engine::Animator> zombieAnimator;
  bool isArrived = false;
  bool isDead = false;
  int randomSelectionHostage = 0;
  float voiceTime = 0;

  void Start() override;
  void Update() override;

  void GetDamage();
  void ZombieDeath();
  void ArriveToTarget();
  void DamageHostage();
  void SetRandomAudio();
  void SetRandomSkin();

  // The bite animation's event.
  bool OnAnimationEvent(const std::string& name) override;
  void Fields(engine::FieldVisitor& v) override;

  // Walking to a hostage (after the wait).
  bool walking() const { return walking_; }

 private:
  engine::Routine SetZombiePath();
  void PlayState(const std::string& state);
  bool walking_ = false;
};

// Scene pieces that only hold a reference.
class ZombieDethCollider : public engine::Component {
 public:
  engine::Ref<zombieManager> zombieManager_;
  void Fields(engine::FieldVisitor& v) override { v("zombieManager", zombieManager_); }
};

class HostageManager;
class DangerZone : public engine::Component {
 public:
  engine::Ref<HostageManager> hostageManager;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
