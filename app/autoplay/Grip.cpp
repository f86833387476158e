/*
 * Lists candidate points in order of preference and returns the first that the caller's test
 * accepts, or the most preferred if none passes.
 */
#include "app/autoplay/Grip.h"

#include <glm/geometric.hpp>
#include <vector>

namespace app::autoplay {

using engine::Vec2;

Vec2 GripSpotIn(Vec2 centre, Vec2 half, float backReach, Vec2 towards,
                const std::function<bool(Vec2)>& free) {
  std::vector<Vec2> spots;
  if (glm::length(towards) > 1) {
    Vec2 back = -glm::normalize(towards);
    // Sliding right with half.x 100 and backReach 0.85, this lies 85 left of the centre.
    spots.push_back(centre + back * half * backReach);
    spots.push_back(centre + back * half * 0.4f);
  }
  spots.push_back(centre);
  for (float fx : {-0.5f, 0.5f})
    for (float fy : {-0.5f, 0.5f}) spots.push_back(centre + Vec2(fx, fy) * half);
  for (Vec2 p : spots)
    if (free(p)) return p;
  return spots.front();
}

}  // namespace app::autoplay
