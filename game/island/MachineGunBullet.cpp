/*
 * Flies a tracer to the point given to Init, leaves an optional mark there and removes itself. It
 * deals no damage.
 */
#include "game/island/MachineGunBullet.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

void MachineGunBullet::Init(engine::Vec3 init, engine::Vec3 target, engine::Vec3 normal) {
  initPos = init;
  targetPos = target;
  normalPos = normal;
  transform().SetPosition(initPos);
  finishTarget = false;
}

void MachineGunBullet::Update() {
  transform().SetPosition(engine::math::MoveTowards(transform().position(), targetPos,
                                                    speed * engine::Time::deltaTime));
  // finishTarget lets the arrival steps below run once per Init.
  if (finishTarget || engine::math::Distance(transform().position(), targetPos) > kArrived) return;
  finishTarget = true;
  if (bulleHole) {
    // Its back (0, 0, -1) onto the surface normal: the mark faces out of the surface.
    engine::Vec3 n = glm::length(normalPos) > 0 ? glm::normalize(normalPos) : engine::Vec3(0, 1, 0);
    // The 0.01 offset keeps the mark from lying exactly in the surface.
    if (engine::Object* hole =
            engine::Instantiate(bulleHole, targetPos + 0.01f * n, engine::math::LookRotation(-n)))
      engine::Object::Destroy(hole, kHoleLife);
  }
  engine::Object::Destroy(gameObject());
}

}  // namespace game
