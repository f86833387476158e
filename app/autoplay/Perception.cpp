/*
 * Looks things up in one Sight by scanning its lists from the front, so among duplicates the
 * earliest wins. The pointers returned lead into the Sight's own vectors and hold only while it
 * lives and those vectors stay unchanged.
 */
#include "app/autoplay/Perception.h"

namespace app::autoplay {

const ButtonSight* Sight::Button(std::string_view role) const {
  for (const auto& b : buttons)
    if (b.role == role) return &b;
  return nullptr;
}

const ButtonSight* Sight::Button(std::string_view role, std::string_view argument) const {
  for (const auto& b : buttons)
    if (b.role == role && b.argument == argument) return &b;
  return nullptr;
}

// Keeps the order of the buttons list; no match gives an empty vector.
std::vector<const ButtonSight*> Sight::Buttons(std::string_view role) const {
  std::vector<const ButtonSight*> out;
  for (const auto& b : buttons)
    if (b.role == role) out.push_back(&b);
  return out;
}

std::string Sight::Text(std::string_view name) const {
  for (const auto& [n, t] : texts)
    if (n == name) return t;
  return "";
}

const TargetSight* Sight::Target(uint32_t id) const {
  for (const auto& t : targets)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace app::autoplay
