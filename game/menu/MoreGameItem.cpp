/*
 * Fills one entry with a game's data, pulses it from Start on and passes the stored address to
 * OpenPage on a tap.
 */
#include "game/menu/MoreGameItem.h"

#include "engine/core/Object.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/StoreLinks.h"

namespace game {

void MoreGameItem::Fields(engine::FieldVisitor& v) {
  v("gameIconImage", gameIconImage);
  v("gameNameText", gameNameText);
  v("moreGameUrl", moreGameUrl);
}

void MoreGameItem::Start() {
  // Yoyo loops run up and then back, so a full pulse takes 2 x 0.8 = 1.6 seconds.
  pulse_ =
      engine::Tweens::Scale(transform(), engine::Vec3(kPulseScale, kPulseScale, 1), kPulseSeconds)
          .SetLoops(-1, engine::LoopType::Yoyo);
}

void MoreGameItem::FillData(const engine::Asset<engine::ui::Sprite>& image, const std::string& name,
                            const std::string& url) {
  if (gameIconImage) gameIconImage->sprite = image;
  if (gameNameText) {
    gameNameText->text = name;
    // The font is taken anew with each name, to suit the language in force.
    gameNameText->SetFont(GameMultiLang::CurrentFont());
  }
  moreGameUrl = url;
}

void MoreGameItem::OnGameClick() { menu::OpenPage(moreGameUrl); }

}  // namespace game
