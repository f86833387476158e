#pragma once
// A stop on the boat path: when the boat reaches it (once per tour) it stops the boat and starts
// the next wave of the island being passed. The island's last stop leaves for the next island.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

class BoatEvent : public engine::Component {
 public:
  float waitTime = 0;                          // seconds the boat stays
  engine::Ref<engine::Transform> deployPoint;  // where the player lands from this stop
  bool isEndPoint = false;                     // the island's last stop
  bool isArrived = false;                      // fired in this tour

  // A collider tagged "Boat" arriving.
  void OnTriggerEnter(engine::Collider* other) override;

  void Fields(engine::FieldVisitor& v) override {
    v("waitTime", waitTime);
    v("deployPoint", deployPoint);
    v("isEndPoint", isEndPoint);
    v("isArrived", isArrived);
  }
};

}  // namespace game
