/*
 * Shows or hides a ready-made chain of segments, placing them at even steps below the anchor.
 */
#include "game/campaign/Rope.h"

#include "engine/core/Object.h"

namespace game {

void Rope::StartGen() {
  for (auto& t : ts)
    if (t) t->gameObject()->SetActive(true);
  // Segment 2 hangs 1.5 units down; an empty entry leaves a gap.
  engine::Vec3 top = transform().position();
  for (size_t i = 0; i < ts.size(); ++i)
    if (ts[i]) ts[i]->SetPosition(top - engine::Vec3(0, kSegmentLength * static_cast<float>(i), 0));
}

void Rope::Hide() {
  for (auto& t : ts)
    if (t) t->gameObject()->SetActive(false);
}

}  // namespace game
