/*
 * Derives both bars' offsets from the animator's state and progress; in other states shown_ keeps
 * its last value.
 */
#include "game/hud/CinematicBars.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace game {

void CinematicBars::Fields(engine::FieldVisitor& v) {
  v("topBar", topBar);
  v("bottomBar", bottomBar);
  v("barHeight", barHeight);
}

void CinematicBars::LateUpdate() {
  auto* animator = gameObject()->GetComponent<engine::Animator>();
  if (!animator) return;
  float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
  const std::string& state = animator->GetCurrentStateName();
  if (state == "Show")
    shown_ = t;
  else if (state == "Hide")
    shown_ = 1 - t;
  // A quarter into "Hide", shown_ is 0.75, so 140-unit bars sit 35 units outside their edges.
  float out = (1 - shown_) * barHeight;
  if (topBar) topBar->anchoredPosition = {0, out};
  if (bottomBar) bottomBar->anchoredPosition = {0, -out};
}

}  // namespace game
