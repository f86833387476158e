#pragma once
// Moves the boat along the closed tour path and runs its stops: a boat event stops it, starts the
// next wave and counts down its departure; at an island's last stop it waits for a player
// still ashore.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathCurve.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class BoatManager : public engine::Component {
 public:
  static engine::Ref<BoatManager> Instance;

  engine::Ref<engine::Transform> playerBoat;            // what moves along the path
  engine::Ref<engine::Transform> boatModel;             // its visible model
  engine::Ref<engine::BoxCollider> backToBoatCollider;  // boarding trigger, on while ashore
  engine::Ref<engine::PathCurve> boatPath;
  // Path units per second (a path unit is one unit of the path object's own space, so the
  // path's scale sets how far that is). The speed button switches it between 0.2 and 1.
  float maxSpeed = 0.2f;
  float speed = 0;  // 0 while stopped
  bool isPlayerinBoat = true;
  bool isEndPoint = false;  // waiting at an island's last stop for the player ashore
  float distance = 0;       // path units travelled

  void Awake() override;
  void OnDestroy() override;
  // Sets off at maxSpeed; the model is turned a quarter about its own vertical.
  void Start() override;
  void Update() override;

  // A stop with a wave: waits `time`, offering the landing when it is positive.
  engine::Routine SetPlayerDeploy(float time);
  // The island's last stop with the player aboard: its wave, the wait, then the next island.
  engine::Routine GoToNextIsland(float time);
  // Puts the boat where `distance` says along the path.
  void Place();
  // World length of one path unit.
  float PathUnit() const;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
