/*
 * Registers the collider types by name and hooks the collision world into the engine's physics and
 * reset phases, once per process however often it is called.
 */
#include "engine/physics/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
void InstallPhysics() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  // After FixedUpdate, once per fixed step: follow transforms, then trigger contacts.
  Engine::AddHook(Engine::Phase::Physics, [] { PhysicsWorld::Get().Step(); });
  // Puts the trigger setting back to true as well, so a change made before a reset does not carry
  // over.
  Engine::AddHook(Engine::Phase::Reset, [] {
    PhysicsWorld::Get().Reset();
    Physics::queriesHitTriggers = true;
  });
}
}  // namespace engine
