#pragma once
// A control that acts while it is held: its press and its release each call what the scene binds
// to them (the machine gun's fire control). Shrinks a little while held.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace game {

class HoldControl : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kPressedScale = 0.9f;

  engine::ui::UiEvent<> onPress;
  engine::ui::UiEvent<> onRelease;

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  // A held control that goes away (hidden with its panel) lets go.
  void OnDisable() override;
  bool held() const { return pointer_ != kNone; }

  void Fields(engine::FieldVisitor& v) override {
    v("onPress", onPress);
    v("onRelease", onRelease);
  }

 private:
  static constexpr int kNone = -1000;
  void Release();
  int pointer_ = kNone;
};

}  // namespace game
