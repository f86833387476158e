#pragma once
// An ammunition box lying on an island: the figure on foot walking into it takes a box's worth
// of rounds, and its place is free again.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class AmmoBox : public engine::Component {
 public:
  engine::Ref<engine::Object> index;  // the place it occupies

  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override { v("index", index); }

 private:
  bool taken_ = false;
};

}  // namespace game
