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
  std::string message;  // what this scene says in place of the template's text ("": keep it)

  void Start() override;
  void Update() override;
  void OnBackToMenu();
  void Fields(engine::FieldVisitor& v) override {
    v("messageText", messageText);
    v("message", message);
  }
};

}  // namespace game
