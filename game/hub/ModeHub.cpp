#include "game/hub/ModeHub.h"

#include "engine/core/Ref.h"

namespace game::hub {
namespace {
// A Ref, so a hub destroyed without leaving (a scene torn down at once) reads as gone.
engine::Ref<ModeHub> current;
}  // namespace

ModeHub* ModeHub::Current() { return current.get(); }

void ModeHub::BecomeCurrent() { current = this; }

void ModeHub::LeaveCurrent() {
  if (current.get() == this) current.reset();
}

}  // namespace game::hub
