#pragma once
// A hostage: its trigger stops the zombie that touches it (whichever hostage it set out for)
// and sets it biting.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class HostageManager : public engine::Component {
 public:
  int hostageIndex = 0;  // its place in the controller's hostagePoint list
  engine::Ref<engine::ParticleSystem> particel;

  void OnTriggerEnter(engine::Collider* other) override;
  void Fields(engine::FieldVisitor& v) override {
    v("hostageIndex", hostageIndex);
    v("particel", particel);
  }
};

}  // namespace game
