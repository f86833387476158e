#pragma once
// Puts the language table's text of `key` into a rich text when its scene starts, with the
// largest size and the alignment of the current language (Farsi lines usually sit right). The
// font is left as the scene set it. Like TextTranslator it also applies when first woken.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

class RichTextTranslator : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> myText;  // none: the text on this object
  bool translateIt = true;
  std::string key;
  float fontSizeEn = 20;
  float fontSizeFa = 25;
  engine::ui::TextAnchor alignmentEn = engine::ui::TextAnchor::UpperLeft;
  engine::ui::TextAnchor alignmentFa = engine::ui::TextAnchor::UpperRight;

  void Awake() override { Apply(); }
  // Again only if the language came out otherwise since (the service woke after this).
  void Start() override;
  void Apply();
  void Fields(engine::FieldVisitor& v) override;
  // The text this translator writes (myText, else the one on its object).
  engine::ui::Text* target() const;

 private:
  int appliedLanguage_ = -1;
};

}  // namespace game
