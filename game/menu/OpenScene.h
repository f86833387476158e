#pragma once
// The campaign level's opening transition: two panels part diagonally, then the mask fades.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace game {

class OpenScene : public engine::Component {
 public:
  static constexpr float kPanelSeconds = 1;
  static constexpr float kFadeSeconds = 1;

  engine::Ref<engine::ui::UiImage> maskImg;  // covers the scene, then fades out
  engine::Ref<engine::Object> bG1;
  engine::Ref<engine::Object> bG2;
  engine::Ref<engine::Object> root;  // holds the whole transition

  // Runs the 2-second transition; root is hidden at its end.
  void OpenSceneAnimation();
  // A transition unit in screen pixels: five of them are the screen's height.
  static float PixelsPerUnit();

  void Fields(engine::FieldVisitor& v) override {
    v("maskImg", maskImg);
    v("bG1", bG1);
    v("bG2", bG2);
    v("root", root);
  }
};

}  // namespace game
