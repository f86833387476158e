#pragma once
// Where a thumb lands to drag: back from the way it must slide, so the slide has room, else the
// middle of its area or a corner of it; the first spot the screen leaves free.
#include <functional>

#include "engine/core/Math.h"

namespace app::autoplay {

// centre and half describe the area; backReach is how far back (in halves) the first spot lies.
engine::Vec2 GripSpotIn(engine::Vec2 centre, engine::Vec2 half, float backReach,
                        engine::Vec2 towards, const std::function<bool(engine::Vec2)>& free);

}  // namespace app::autoplay
