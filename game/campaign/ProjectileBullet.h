#pragma once
// The player's bullet: a projectile with nothing added.
#include "game/campaign/Projectile.h"

namespace game {

class ProjectileBullet : public Projectile {};

}  // namespace game
