/*
 * Schedules its own object's removal as soon as it starts.
 */
#include "game/enemies/AutoDestroy.h"

#include "engine/core/Object.h"

namespace game {

void AutoDestroy::Start() { engine::Object::Destroy(gameObject(), 2); }

}  // namespace game
