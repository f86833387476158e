#pragma once
// A mode hub for tests of shared code: answers as the test sets it and records every call, so
// shared combat and services can be driven without any real mode.
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/hub/ModeHub.h"

namespace testing_support {

class RecordingHub : public game::hub::ModeHub {
 public:
  Phase phase = Phase::fighting;
  Exposure exposure = Exposure::open;
  engine::Ref<engine::Transform> target;
  bool drivesIsland = true;  // which of an enemy's behaviours it picks
  bool launches = true;      // whether its projectiles fly
  bool paysCoins = false;    // whether it has a screen to pay coins through
  float barYaw = 0;
  bool barsTurn = false;

  std::vector<float> hits;
  std::vector<std::pair<engine::Object*, bool>> kills;  // enemy, boss
  std::vector<int> coins;
  std::vector<engine::Object*> launched;
  int revives = 0;
  int shakes = 0;
  int blasts = 0;

  void Awake() override { BecomeCurrent(); }
  void OnDestroy() override { LeaveCurrent(); }

  Phase CurrentPhase() const override { return phase; }
  Exposure PlayerExposure() const override { return exposure; }
  engine::Transform* PlayerTarget() const override { return target.get(); }
  void PlayerHit(float damage) override { hits.push_back(damage); }
  void EnemyKilled(engine::Object& enemy, bool boss) override { kills.emplace_back(&enemy, boss); }
  void Revive() override { ++revives; }
  bool CoinReward(int n, engine::Component& /*host*/) override {
    if (paysCoins) coins.push_back(n);
    return paysCoins;
  }
  void CamShake() override { ++shakes; }
  void BlastSound() override { ++blasts; }
  std::optional<float> EnemyBarYaw() const override {
    return barsTurn ? std::optional<float>(barYaw) : std::nullopt;
  }
  engine::Component* EnemyBehaviour(engine::Component* campaign,
                                    engine::Component* island) const override {
    return drivesIsland ? island : campaign;
  }
  bool LaunchEnemyProjectile(engine::Object& projectile, engine::Vec3 /*from*/,
                             engine::Vec3 /*to*/) override {
    if (launches) launched.push_back(&projectile);
    return launches;
  }

  static RecordingHub* Make() {
    return engine::Object::Create("Hub")->AddComponent<RecordingHub>();
  }
};

}  // namespace testing_support
