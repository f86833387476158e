#include "app/autoplay/Perception.h"

#include <algorithm>

namespace app::autoplay {

namespace {
// Frame times are sums of floats: a delay of 15 frames of 1/60 s must count as met on the 15th.
constexpr double kSlack = 1e-6;
}  // namespace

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

void Memory::Push(Sight sight) {
  if (!sights_.empty() && sight.time < sights_.back().time) return;
  double now = sight.time;
  sights_.push_back(std::move(sight));
  // Keep what can still be recalled: everything newer than the reaction time and the newest
  // sight older than it.
  double cutoff = now - delay_ + kSlack;
  size_t newestOld = 0;
  for (size_t i = 0; i < sights_.size(); ++i)
    if (sights_[i].time <= cutoff) newestOld = i;
  if (newestOld > 0) sights_.erase(sights_.begin(), sights_.begin() + newestOld);
}

const Sight* Memory::Recall(double now) const {
  double cutoff = now - delay_ + kSlack;
  const Sight* best = nullptr;
  for (const auto& s : sights_) {
    if (s.time > cutoff) break;
    best = &s;
  }
  return best;
}

}  // namespace app::autoplay
