#pragma once
// Short self-removing messages at the top or bottom of the screen, copied from the template
// "Message" (a canvas whose first child is the positioned panel and whose first grandchild
// carries the text).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SSTools {
 public:
  enum class Position { top = 0, bottom = 1 };
  enum class Time { threeSecond = 0, twoSecond = 1, oneSecond = 2 };

  // The copy, or null (logged) when the template or its children are missing.
  static engine::Object* ShowMessage(const std::string& msg, Position position, Time time);
  // top: 100 units below the top edge, centred; bottom: 100 units above the bottom edge.
  static void SetPosition(engine::ui::RectTransform* rectTransform, Position position);
  static float Seconds(Time time);
};

// Removes its object after a number of real seconds, so a message also leaves while paused.
class RemoveClone : public engine::Component {
 public:
  float seconds = 3;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float elapsed_ = 0;
};

}  // namespace game
