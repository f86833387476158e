#pragma once
// The campaign level's opening transition: two panels part diagonally, then the mask fades.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"

namespace game {

class OpenScene : public engine::Component {
 public:
  static constexpr float kPanelSeconds = 1;
  static constexpr float kFadeSeconds = 1;
  // Frames the motion waits for: the level's first frame is drawn, and the next one, which
  // carries that first frame's long build time, passes before the panels start to part.
  static constexpr int kSettleFrames = 2;

  engine::Ref<engine::ui::UiImage> maskImg;  // covers the scene, then fades out
  engine::Ref<engine::Object> bG1;
  engine::Ref<engine::Object> bG2;
  engine::Ref<engine::Object> root;  // holds the whole transition

  // Covers the level at once; the 2-second motion starts once the level has been drawn behind
  // the cover (kSettleFrames later), and root is hidden at its end.
  void OpenSceneAnimation();
  // Whether the panels have started to move.
  bool moving() const { return moving_; }
  // A transition unit in screen pixels: five of them are the screen's height.
  static float PixelsPerUnit();

  void Fields(engine::FieldVisitor& v) override {
    v("maskImg", maskImg);
    v("bG1", bG1);
    v("bG2", bG2);
    v("root", root);
  }

 private:
  engine::Routine AfterLevelDrawn();
  void StartMotion();
  bool moving_ = false;
};

}  // namespace game
