#include "app/autoplay/Aimer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"

namespace app::autoplay {

using engine::Vec2;

namespace {
constexpr double kLearnSpacing = 0.15;  // seconds between two sights compared for learning
constexpr float kBlockedError = 40;     // pixels still to go when the view will not turn further
constexpr double kUnreachableFor = 3;   // seconds a target the view cannot reach is left alone
constexpr float kMaxDrift = 800;        // px/s of target motion worth leading
constexpr float kStillDrift = 60;       // px/s below which a target counts as holding still
}  // namespace

void Aimer::Reset() {
  targetId = 0;
  unreachable_.clear();
  strikes_ = 0;
  sampleTime_ = -1;
  targetDrift_ = {0, 0};
}

const TargetSight* Aimer::Choose(const Sight& s, double now) {
  std::erase_if(unreachable_, [now](const auto& u) { return u.second <= now; });
  auto blocked = [this](uint32_t id) {
    return std::any_of(unreachable_.begin(), unreachable_.end(),
                       [id](const auto& u) { return u.first == id; });
  };
  auto score = [&s](const TargetSight& t) {
    float d = glm::length(t.screen - s.crosshair);
    // A boss in sight comes first: bringing it down ends the level.
    return d + (t.inSight ? 0.0f : 3000.0f) + (t.onScreen ? 0.0f : 6000.0f) -
           (t.boss && t.inSight ? 2500.0f : 0.0f);
  };
  const TargetSight* best = nullptr;
  for (const auto& t : s.targets) {
    if (blocked(t.id)) continue;
    if (!best || score(t) < score(*best)) best = &t;
  }
  const TargetSight* current = targetId ? s.Target(targetId) : nullptr;
  if (current && blocked(current->id)) current = nullptr;
  bool bossCalls = best && best->boss && best->inSight && !(current && current->boss);
  if (current && !bossCalls && (current->inSight || !best || !best->inSight)) best = current;
  if (best && best->id != targetId) {
    targetId = best->id;
    strikes_ = 0;
  }
  return best;
}

Vec2 Aimer::Error(const Sight& s, const TargetSight& t, const Thumb& thumb, double now) const {
  return model.PredictError(t.screen - s.crosshair, thumb.SlidSince(s.time)) +
         targetDrift_ * static_cast<float>(now - s.time);
}

Vec2 Aimer::Want(const Sight& s, const TargetSight& t, const Thumb& thumb, double now) const {
  return model.DragFor(Error(s, t, thumb, now));
}

void Aimer::Learn(const Sight& s, const TargetSight& t, const Thumb& thumb) {
  Vec2 e = t.screen - s.crosshair;
  if (t.depth <= 0) {
    sampleTime_ = -1;
    return;
  }
  if (sampleTime_ < 0 || sampleTarget_ != t.id || s.time < sampleTime_) {
    if (sampleTarget_ != t.id) targetDrift_ = {0, 0};
    sampleTime_ = s.time;
    sampleTarget_ = t.id;
    sampleError_ = e;
    return;
  }
  if (s.time - sampleTime_ < kLearnSpacing) return;
  Vec2 slid = thumb.SlidBetween(sampleTime_, s.time);
  // The sensitivity is learnt only from targets that hold still: a moving one blurs it.
  bool still = glm::length(targetDrift_) < kStillDrift;
  AimModel::Lesson lesson = model.Learn(sampleError_, e, slid, t.onScreen && still);
  // What moved on screen that the thumb did not cause is the target's own motion.
  Vec2 drift = ((e - sampleError_) + model.gain * slid) / static_cast<float>(s.time - sampleTime_);
  if (glm::length(drift) > kMaxDrift) drift *= kMaxDrift / glm::length(drift);
  targetDrift_ = t.onScreen ? targetDrift_ * 0.5f + drift * 0.5f : Vec2(0, 0);
  bool stuck = (!lesson.movedX && std::fabs(e.x) > kBlockedError) ||
               (!lesson.movedY && std::fabs(e.y) > kBlockedError);
  strikes_ = stuck ? strikes_ + 1 : 0;
  if (strikes_ >= 3) {
    // The view is at its limit: this one cannot be brought under the crosshair from here.
    unreachable_.push_back({t.id, engine::Time::unscaledTime + kUnreachableFor});
    strikes_ = 0;
    targetId = 0;
  }
  sampleTime_ = s.time;
  sampleTarget_ = t.id;
  sampleError_ = e;
}

}  // namespace app::autoplay
