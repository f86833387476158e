#include "game/menu/OpenScene.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace game {

using engine::Tweens;
using engine::Vec3;

namespace {
// The mask fades, then the whole transition goes.
void FadeMask(engine::Ref<engine::ui::UiImage> mask, engine::Ref<engine::Object> holder,
              float delay) {
  if (!mask) {
    if (holder) holder->SetActive(false);
    return;
  }
  engine::ui::UiImage* m = mask.get();
  Tweens::To<engine::Color>([m] { return m->color; }, [m](engine::Color c) { m->color = c; },
                            engine::Color(0, 0, 0, 0), OpenScene::kFadeSeconds, m)
      .SetDelay(delay)
      .OnComplete([holder] {
        if (holder) holder->SetActive(false);
      });
}
}  // namespace

float OpenScene::PixelsPerUnit() { return engine::Camera::screenSize().y / 5.0f; }

void OpenScene::OpenSceneAnimation() {
  for (engine::Object* o :
       {maskImg ? maskImg->gameObject() : nullptr, bG1.get(), bG2.get(), root.get()})
    if (o) o->SetActive(true);
  moving_ = false;
  // The routine lives on the transition's own object, which is active from here on.
  StartCoroutine(AfterLevelDrawn());
}

engine::Routine OpenScene::AfterLevelDrawn() {
  for (int i = 0; i < kSettleFrames; ++i) co_await engine::NextFrame{};
  StartMotion();
}

void OpenScene::StartMotion() {
  moving_ = true;
  // Interface objects live in screen pixels; the panels part by five units each way.
  float unit = PixelsPerUnit();
  if (bG1)
    Tweens::Move(bG1->transform, bG1->transform.position() + Vec3(5, -5, 0) * unit, kPanelSeconds)
        .SetEase(engine::Ease::Linear);
  engine::Ref<engine::ui::UiImage> mask = maskImg;
  engine::Ref<engine::Object> holder = root;
  if (!bG2) {
    FadeMask(mask, holder, kPanelSeconds);
    return;
  }
  Tweens::Move(bG2->transform, bG2->transform.position() + Vec3(-5, 5, 0) * unit, kPanelSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([mask, holder] { FadeMask(mask, holder, 0); });
}

}  // namespace game
