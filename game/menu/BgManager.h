#pragma once
// The campaign level's backdrop: one of the scene's background objects, picked by the level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

class BgManager : public engine::Component {
 public:
  static inline engine::Ref<BgManager> Instance;

  std::vector<engine::Ref<engine::Object>> planeObj;  // at least two backgrounds

  void Awake() override;
  void OnDestroy() override;

  // Levels up to 20 show the first background, 21 to 30 the second; others change nothing.
  void InitScene(int levelID);
  void HideAll() {}

  void Fields(engine::FieldVisitor& v) override { v("planeObj", planeObj); }
};

}  // namespace game
