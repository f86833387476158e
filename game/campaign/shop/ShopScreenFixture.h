#pragma once
// A test-only scene fixture: placed in a copy of the campaign scene, it opens the shop from the
// start menu on one tab with one entry selected, so a headless run can photograph it.
//   "guns" or "characters": the tab; select: the entry shown in the preview.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class ShopScreenFixture : public engine::Component {
 public:
  std::string screen = "guns";
  int select = 1;
  float delay = 0.5f;  // seconds after the scene starts

  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float elapsed_ = 0;
  int step_ = 0;
};

}  // namespace game
