#pragma once
// Internal: the Bullet collision world behind Physics and the colliders. Only collision
// detection is used (no dynamics). Static colliders cost nothing per step: only colliders whose
// transform or shape changed are written to Bullet.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;

namespace engine {

class Collider;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  void Add(Collider* c);
  void Remove(Collider* c);
  // Shape, size or trigger flag changed outside a transform change.
  void MarkDirty(Collider* c);
  // Writes moved or changed colliders to Bullet; nearly free when nothing changed.
  void Sync();
  // One fixed step: sync, then trigger contacts and their OnTriggerEnter calls.
  void Step();
  // Ray query on synced colliders (dir unit length): the nearest hit, or every hit when all is
  // given. Colliders containing the origin are not hit, nor those on ignore or below it.
  bool CastRay(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask,
               bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all,
               const Transform* ignore = nullptr);
  // Colliders touching the sphere; stops at the first when firstOnly.
  void OverlapSphere(const Vec3& centre, float radius, int layerMask, bool hitTriggers,
                     std::vector<Collider*>& out, bool firstOnly);
  // Drops contact state (and rebuilds the world when it is empty).
  void Reset();

  btCollisionWorld* world();
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  void Build();
  void Write(Collider* c);
  bool Touching(Collider* a, Collider* b);
  struct PairState {
    uint32_t stampA = 0, stampB = 0;
    bool touching = false;
    uint64_t seen = 0;
  };
  struct Bullet;
  std::unique_ptr<Bullet> bullet_;
  std::vector<Collider*> colliders_;
  std::vector<Ref<Collider>> dirty_;
  std::unordered_map<uint64_t, PairState> pairs_;
  unsigned long long syncedClock_ = 0;
  uint32_t nextGeneration_ = 1;
  uint64_t stepCount_ = 0;
};

}  // namespace engine
