/*
 * Shows a message by copying a template, filling in its text and font, and placing its panel.
 * ShowMessage then adds a RemoveClone to the copy, which counts the time and destroys the whole
 * copy, so the caller has nothing to clean up.
 */
#include "game/services/SSTools.h"

#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/localization/GameMultiLang.h"

namespace game {

// The default case serves threeSecond and any value outside the enum.
float SSTools::Seconds(Time time) {
  switch (time) {
    case Time::twoSecond:
      return 2;
    case Time::oneSecond:
      return 1;
    default:
      return 3;
  }
}

void SSTools::SetPosition(engine::ui::RectTransform* rt, Position position) {
  if (!rt) return;
  if (position == Position::top) {
    // Equal anchors pin the panel to one point of its parent: y 1 is the top edge, y 0 the bottom.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = {0.5f, -100};
  } else {
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->anchoredPosition = {0.5f, 100};
  }
}

engine::Object* SSTools::ShowMessage(const std::string& msg, Position position, Time time) {
  auto t = engine::LoadTemplate("Message");
  if (!t) {
    engine::Log::Error("SSTools: the message template 'Message' is missing");
    return nullptr;
  }
  engine::Object* copy = engine::Instantiate(t.get());
  if (!copy) return nullptr;
  engine::Transform* panel =
      copy->transform.childCount() > 0 ? copy->transform.GetChild(0) : nullptr;
  engine::Transform* label = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
  auto* text = label ? label->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
  if (!text) {
    engine::Log::Error("SSTools: the message template has no panel with a text");
    // The copy already exists here and has no RemoveClone yet, so it must be destroyed by hand.
    engine::Object::Destroy(copy);
    return nullptr;
  }
  text->text = msg;
  text->SetFont(GameMultiLang::CurrentFont());
  SetPosition(engine::ui::RectTransform::Of(panel->gameObject()), position);
  copy->AddComponent<RemoveClone>()->seconds = Seconds(time);
  return copy;
}

void RemoveClone::Update() {
  // Unscaled time goes on counting when the time scale is 0.
  elapsed_ += engine::Time::unscaledDeltaTime;
  if (elapsed_ >= seconds) engine::Object::Destroy(gameObject());
}

void RemoveClone::Fields(engine::FieldVisitor& v) { v("seconds", seconds); }

}  // namespace game
