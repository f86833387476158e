#pragma once
// The stand-in screen of a mode whose scene is not built yet: it says so and offers the way
// back to the main menu (its back button and the back key).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

class ModePlaceholder : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> messageText;
  // The language tables' key of what this scene says ("": the template's own text).
  std::string messageKey;

  void Start() override;
  void Update() override;
  void OnBackToMenu();
  void Fields(engine::FieldVisitor& v) override {
    v("messageText", messageText);
    v("messageKey", messageKey);
  }
};

}  // namespace game
