#pragma once
// A language drop-down: one language code per option. Picking one stores the choice
// ("_language_index", "_language") and restarts the app from its first scene, so every text is
// translated again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Dropdown.h"

namespace game {

class LangDropDown : public engine::Component {
 public:
  std::vector<std::string> myLangs;  // "Fa", "En", one per option
  engine::Ref<engine::ui::Dropdown> drp;
  int index = 0;

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("myLangs", myLangs); }
  void OnValueChanged(int value);

 private:
  int listener_ = 0;
};

}  // namespace game
