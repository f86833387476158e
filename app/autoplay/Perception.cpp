#include "app/autoplay/Perception.h"

namespace app::autoplay {

const ButtonSight* Sight::Button(std::string_view role) const {
  for (const auto& b : buttons)
    if (b.role == role) return &b;
  return nullptr;
}

const TargetSight* Sight::Target(uint32_t id) const {
  for (const auto& t : targets)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace app::autoplay
