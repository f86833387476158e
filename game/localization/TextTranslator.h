#pragma once
// Puts the language table's text of `key` into the plain text on the same object when its
// scene starts, and gives that text the font of the current language. It also does so when the
// object is first woken, so a panel first shown mid-scene never draws a frame of the text the
// scene was saved with.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class TextTranslator : public engine::Component {
 public:
  bool translate = true;  // false: only the font changes
  std::string key;

  void Awake() override { Translate(); }
  // Again only if the language came out otherwise since (the service woke after this).
  void Start() override;
  // An unknown key leaves the text empty (the table logs it).
  void Translate();
  void Fields(engine::FieldVisitor& v) override {
    v("translate", translate);
    v("key", key);
  }

 private:
  int appliedLanguage_ = -1;
};

}  // namespace game
