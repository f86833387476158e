#include "game/island/hud/AmmoPanel.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

void AmmoPanel::LateUpdate() {
  auto* anim = GetComponent<engine::Animator>();
  if (!anim || !background) return;
  if (anim->GetCurrentStateName() != "ZeroAmmo") {
    // Set only on the change: an unchanged panel costs no new layout.
    if (background->color != idleColor) background->color = idleColor;
    if (transform().localScale() != engine::Vec3(1, 1, 1)) transform().SetLocalScale({1, 1, 1});
    return;
  }
  // One pulse per loop of the state's clip (on real time: it pulses on the lose screen too).
  float phase = anim->normalizedTime();
  float w = 0.5f + 0.5f * std::sin(phase * 6.2831853f);
  engine::Color c = emptyColor;
  c.a = 0.55f + 0.4f * w;
  background->color = c;
  float s = 1 + 0.06f * w;
  transform().SetLocalScale({s, s, 1});
}

}  // namespace game
