#pragma once
// A small firing range: the level controller's state and camera without its level start, a
// character built in code with guns in its hand, targets that record the damage they take, and
// the sound manager with one short clip per source.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/WeaponPlayer.h"
#include "game/enemies/BaseHealth.h"
#include "game/services/AudioManager.h"
#include "tests/support/EngineFixture.h"

namespace weapons_test {

// Records every hit it takes, with the frame it landed in.
class RecordingHealth : public game::BaseHealth {
 public:
  struct Hit {
    engine::Vec3 location, direction;
    float damage;
    engine::Collider* bodyPart;
    engine::Object* origin;
    long long frame;
  };
  std::vector<Hit> hits;
  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;
};

struct GunSpec {
  float shootRate = 1;
  float damage = 10;
  int weaponID = 0;
  engine::Vec3 muzzle{0, 0, 0.5f};              // FireRoot, local to the gun
  engine::Vec3 rightHandPosition{0, 0, 0.05f};  // gun in the hand
  engine::Vec3 relativeRotation{0, 0, 0};
};

class WeaponsTest : public testing_support::EngineTest {
 protected:
  using State = game::GameManager::GAME_STATE;

  void SetUp() override;
  void TearDown() override;

  // The character at the origin facing +Z, its box collider on layer 8, its hand in front of
  // the chest; Init(0) has run.
  game::ShootController* MakeShooter(const std::vector<GunSpec>& guns,
                                     const char* bullet = "prefabs/effects/Tracer");
  // A box target with a recording health on its root; the collider sits on a child unless
  // colliderOnRoot.
  RecordingHealth* MakeTarget(engine::Vec3 position, engine::Vec3 size = {2, 2, 1},
                              bool colliderOnRoot = true);
  // gunAudio sources with a 0.3 s clip each, hitAudio with 0.5 s hit clips.
  game::AudioManager* MakeAudio(int gunSources = 4);

  // Holding the primary pointer for frames (pressed on the first).
  void Press() { engine::InputInjector::PointerDown({960, 540}); }
  void Release() { engine::InputInjector::PointerUp({960, 540}); }
  void Hold(int frames) {
    Press();
    RunFrames(frames);
  }

  game::GameManager* gm = nullptr;
  game::GameCamera* cam = nullptr;
  game::ShootController* shooter = nullptr;
};

}  // namespace weapons_test
