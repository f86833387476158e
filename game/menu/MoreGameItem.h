#pragma once
// One game of the cross-promotion popup: its icon and name, pulsing gently; a tap opens its
// store page.
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class MoreGameItem : public engine::Component {
 public:
  static constexpr float kPulseScale = 1.05f;
  static constexpr float kPulseSeconds = 0.8f;

  engine::Ref<engine::ui::UiImage> gameIconImage;
  engine::Ref<engine::ui::Text> gameNameText;
  std::string moreGameUrl;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void FillData(const engine::Asset<engine::ui::Sprite>& image, const std::string& name,
                const std::string& url);
  void OnGameClick();

 private:
  engine::Tween pulse_;
};

}  // namespace game
