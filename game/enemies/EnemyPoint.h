#pragma once
// A patrol point of a wave (campaign and island); claimed while an enemy heads to it or stands
// on it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class EnemyPoint : public engine::Component {
 public:
  bool isTargeted = false;

  // Cleared when the point is created, whatever the template says.
  void Awake() override { isTargeted = false; }
  void Fields(engine::FieldVisitor& v) override { v("isTargeted", isTargeted); }
};

}  // namespace game
