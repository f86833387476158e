/*
 * Starts an endless linear tween that moves a rectangle's anchored position towards a set end
 * point.
 */
#include "game/menu/ButtonEffect.h"

#include "engine/core/Object.h"

namespace game {

void ButtonEffect::Fields(engine::FieldVisitor& v) {
  v("rectTransform", rectTransform);
  v("endPositon", endPositon);
  v("duration", duration);
}

void ButtonEffect::Start() {
  engine::ui::RectTransform* rt = rectTransform.get();
  if (!rt) return;
  // The tween's callbacks hold this Ref and test it on every call, because the loop never ends by
  // itself and the rectangle may go first.
  engine::Ref<engine::ui::RectTransform> ref = rt;
  tween_ = engine::Tweens::To<engine::Vec2>(
               [ref] { return ref ? ref->anchoredPosition : engine::Vec2(0, 0); },
               [ref](engine::Vec2 p) {
                 if (ref) ref->anchoredPosition = p;
               },
               engine::Vec2(endPositon.x, endPositon.y), duration, rt->gameObject())
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
