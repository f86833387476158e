/*
 * Keeps a Bullet collision world in step with the engine's colliders and answers contact, ray and
 * sphere queries from it. Add gives a collider its collision object, Write copies pose and shape
 * across, and Sync calls Write for colliders that were queued or have moved. Step syncs, takes
 * candidate pairs from the broadphase, tests those that are new or changed, and only then delivers
 * enter events. CastRay and OverlapSphere search the same broadphase but do not sync, so callers
 * must do that first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Broadphase groups: pairs form only where a trigger is involved, so solid colliders standing
// against each other cost nothing.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return obj ? static_cast<Collider*>(obj->getUserPointer()) : nullptr;
}

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

struct ContactProbe : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  ContactProbe() {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can report points that are still slightly apart, so only a gap of at most 1e-4 counts
    // as touching.
    if (cp.getDistance() <= 1e-4f) touching = true;
    return 0;
  }
};

// Works on a copy of the component list because a handler may add or remove components. The other
// collider and the object's active state are checked again before each call, so a handler that
// destroys or deactivates one of them stops the remaining calls.
void Deliver(Collider* self, const Ref<Collider>& other) {
  Object* o = self->gameObject();
  std::vector<Ref<Component>> list;
  list.reserve(o->components().size());
  for (auto& c : o->components()) list.push_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    if (!other || !o->activeInHierarchy()) return;
    // Like the usual engines, disabled behaviours still hear about contacts.
    if (c && c->awoken()) c->OnTriggerEnter(other.get());
  }
}

}  // namespace

// Member order matters: the world holds pointers to the three members above it, so it must be
// built last and destroyed first.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders may outlive static destruction order at exit.
  static PhysicsWorld* w = new PhysicsWorld();
  return *w;
}

PhysicsWorld::PhysicsWorld() { Build(); }
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Build() {
  // Replaces the whole world, so this may run only while no collider is registered in the old one.
  bullet_ = std::make_unique<Bullet>();
  bullet_->world.setForceUpdateAllAabbs(false);
}

btCollisionWorld* PhysicsWorld::world() { return &bullet_->world; }

void PhysicsWorld::Add(Collider* c) {
  if (c->inWorld_) return;
  if (!c->object_) {
    c->object_.reset(new btCollisionObject());
    c->object_->setUserPointer(c);
  }
  // A fresh number on every Add means a collider that leaves and returns matches no old pair key,
  // so its contacts start anew.
  c->generation_ = nextGeneration_++;
  c->inWorld_ = true;
  c->worldIndex_ = colliders_.size();
  colliders_.push_back(c);
  // Must come before addCollisionObject, which computes the object's box from its shape and
  // transform.
  Write(c);
  bool trigger = c->isTrigger_;
  // A pair forms only if each side's mask accepts the other's group. Solid against solid gives 1 &
  // 2 = 0 and is dropped; solid against trigger gives 1 & 3 and 2 & 2, both non-zero, and is kept.
  world()->addCollisionObject(c->object_.get(), trigger ? kTriggerGroup : kSolidGroup,
                              trigger ? (kSolidGroup | kTriggerGroup) : kTriggerGroup);
}

void PhysicsWorld::Remove(Collider* c) {
  if (!c->inWorld_) return;
  world()->removeCollisionObject(c->object_.get());
  size_t i = c->worldIndex_;
  // Fills the gap with the last entry, so removal takes constant time but does not keep the order.
  // Removing index 1 of 4 moves index 3 into slot 1; removing the last entry just assigns it to
  // itself.
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c->inWorld_ = false;
}

void PhysicsWorld::MarkDirty(Collider* c) {
  // The flag keeps a collider from being queued twice between syncs.
  if (c->queuedDirty_) return;
  c->queuedDirty_ = true;
  dirty_.push_back(c);
}

void PhysicsWorld::Write(Collider* c) {
  c->EnsurePose();
  btCollisionObject* obj = c->object_.get();
  if (c->bulletShapeStale_ || !c->shape_) {
    auto fresh = c->MakeBulletShape();
    // The object is pointed at the new shape before the old one is freed, so it never refers to a
    // deleted shape.
    obj->setCollisionShape(fresh.get());
    c->shape_.reset(fresh.release());
    c->bulletShapeStale_ = false;
  }
  const auto& p = c->pose();
  c->syncedVersion_ = c->gameObject()->transform.version();
  // Step compares this stamp with the one stored for a pair to see whether the pair needs testing
  // again.
  ++c->stamp_;
  btTransform t;
  t.setOrigin(Bt(p.center));
  t.setRotation(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w));
  obj->setWorldTransform(t);
  // There is no broadphase handle yet when Add calls this, so the box is updated only for objects
  // already in the world.
  if (obj->getBroadphaseHandle()) world()->updateSingleAabb(obj);
}

void PhysicsWorld::Sync() {
  if (!dirty_.empty()) {
    auto list = std::move(dirty_);
    dirty_.clear();
    for (auto& r : list)
      if (Collider* c = r.get()) {
        c->queuedDirty_ = false;
        // A collider may have been removed after it was queued; its flag is still cleared so that
        // it can be queued again.
        if (c->inWorld_) Write(c);
      }
  }
  unsigned long long clock = Transform::clock();
  // An unchanged clock means no transform has changed since the last scan, so the loop over all
  // colliders is skipped.
  if (clock == syncedClock_) return;
  for (Collider* c : colliders_)
    if (c->gameObject()->transform.version() != c->syncedVersion_) Write(c);
  syncedClock_ = clock;
}

bool PhysicsWorld::Touching(Collider* a, Collider* b) {
  // A sphere against anything is exact and cheap with the closest point.
  for (int i = 0; i < 2; ++i) {
    Collider* s = i ? b : a;
    Collider* other = i ? a : b;
    if (auto* sphere = ComponentCast<SphereCollider>(s)) {
      Vec3 c = static_cast<Collider*>(sphere)->pose().center;
      // If the sphere's centre lies inside the other shape, the closest point is the centre itself
      // and the distance is 0. Squared lengths avoid a root: 0.4 away with radius 0.5 compares
      // 0.16 with 0.25 and touches.
      Vec3 q = other->ClosestPointWorld(c);
      float r = sphere->bounds().extents.x;
      return glm::dot(q - c, q - c) <= r * r;
    }
  }
  ContactProbe probe;
  world()->contactPairTest(a->object_.get(), b->object_.get(), probe);
  return probe.touching;
}

void PhysicsWorld::Step() {
  Sync();
  ++stepCount_;
  // Finds pairs whose boxes overlap; the exact shape test is left to Touching.
  world()->getBroadphase()->calculateOverlappingPairs(world()->getDispatcher());
  btBroadphasePairArray& pairs = world()->getPairCache()->getOverlappingPairArray();

  struct Event {
    Ref<Collider> a, b;
  };
  // Events are collected first because handlers may add or remove colliders, which would change
  // the pair array during the loop.
  std::vector<Event> events;
  for (int i = 0; i < pairs.size(); ++i) {
    Collider* a = ColliderOf(pairs[i].m_pProxy0);
    Collider* b = ColliderOf(pairs[i].m_pProxy1);
    if (!a || !b || !a->inWorld_ || !b->inWorld_) continue;
    if (!a->isTrigger_ && !b->isTrigger_) continue;
    Object* oa = a->gameObject();
    Object* ob = b->gameObject();
    if (oa->IsDestroying() || ob->IsDestroying()) continue;
    // Parts of one body do not trigger each other.
    if (oa->transform.IsChildOf(&ob->transform) || ob->transform.IsChildOf(&oa->transform))
      continue;
    // Ordering by generation gives a pair one key whichever way round Bullet lists it: generations
    // 7 and 3 become 3 in the high half and 7 in the low half.
    if (a->generation_ > b->generation_) std::swap(a, b);
    uint64_t key = (uint64_t(a->generation_) << 32) | b->generation_;
    auto [it, fresh] = pairs_.try_emplace(key);
    PairState& s = it->second;
    // If neither collider was written since the last test, the stored result still holds and the
    // shape test is skipped.
    if (fresh || s.stampA != a->stamp_ || s.stampB != b->stamp_) {
      bool now = Touching(a, b);
      // Only the change from apart to touching makes an event, so a lasting contact is reported
      // once.
      if (now && !s.touching) events.push_back({a, b});
      s.touching = now;
      s.stampA = a->stamp_;
      s.stampB = b->stamp_;
    }
    // Set even when the test was skipped; otherwise the loop below would erase the pair and its
    // contact would be reported again.
    s.seen = stepCount_;
  }
  // Pairs the broadphase no longer holds have ended.
  for (auto it = pairs_.begin(); it != pairs_.end();)
    it = it->second.seen == stepCount_ ? std::next(it) : pairs_.erase(it);

  for (auto& e : events) {
    if (!e.a || !e.b || !e.a->inWorld_ || !e.b->inWorld_) continue;
    Deliver(e.a.get(), e.b);
    // The first delivery may have destroyed or removed either collider, so both are checked again
    // before the other side is told.
    if (!e.a || !e.b || !e.a->inWorld_ || !e.b->inWorld_) continue;
    Deliver(e.b.get(), e.a);
  }
}

namespace {

bool Eligible(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c) return false;
  const Object* o = c->gameObject();
  if (!LayerMask::Contains(layerMask, o->layer)) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  return !o->IsDestroying();
}

}  // namespace

namespace {

// Ray against an axis-aligned box: entry distance, or false when missed within maxT.
inline bool SlabEntry(const btDbvtVolume& v, const Vec3& o, const Vec3& inv, float maxT,
                      float& tEnter) {
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  // Starting at 0 makes an origin inside the box enter at distance 0 and rejects boxes behind it.
  // For a box from 2 to 4 on x and an origin at 0, a ray along +x enters at 2; along -x the range
  // is -4 to -2, which ends before 0 and misses.
  float t0 = 0, t1 = maxT;
  for (int i = 0; i < 3; ++i) {
    float a = (lo[i] - o[i]) * inv[i];
    float b = (hi[i] - o[i]) * inv[i];
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;
    t1 = b < t1 ? b : t1;
    if (t0 > t1) return false;
  }
  tEnter = t0;
  return true;
}

}  // namespace

bool PhysicsWorld::CastRay(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all,
                           const Transform* ignore) {
  // The negated test also turns away a NaN distance.
  if (colliders_.empty() || !(maxDistance > 0)) return false;
  // Past the box around every collider nothing can be hit: clamp endless rays to it.
  btVector3 lo, hi;
  world()->getBroadphase()->getBroadphaseAabb(lo, hi);
  Vec3 boxCentre((lo.x() + hi.x()) * 0.5f, (lo.y() + hi.y()) * 0.5f, (lo.z() + hi.z()) * 0.5f);
  Vec3 boxHalf((hi.x() - lo.x()) * 0.5f, (hi.y() - lo.y()) * 0.5f, (hi.z() - lo.z()) * 0.5f);
  // Distance to the box centre plus half the diagonal reaches the farthest corner, with 1 unit to
  // spare. From 10 units away, a box of half size 1 gives about 10 + 1.73 + 1 = 12.73.
  float reach = glm::length(origin - boxCentre) + glm::length(boxHalf) + 1.0f;
  if (maxDistance < reach) reach = maxDistance;

  Vec3 inv;
  // A large finite number replaces infinity, because 0 times infinity is NaN when the origin lies
  // exactly on a box face.
  for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];

  // Walk Bullet's broadphase trees nearest box first; for the nearest hit, boxes that start
  // beyond the best hit so far are skipped.
  float best = reach;
  bool found = false;
  RaycastHit bestHit;
  struct Entry {
    const btDbvtNode* node;
    float t;
  };
  // Kept per thread so that its memory is reused from one cast to the next.
  thread_local std::vector<Entry> stack;
  auto* bp = static_cast<btDbvtBroadphase*>(world()->getBroadphase());
  // Bullet keeps recently moved and settled boxes in two trees; best carries over, so a hit in the
  // first prunes the second.
  for (const btDbvt& tree : bp->m_sets) {
    float t;
    if (!tree.m_root || !SlabEntry(tree.m_root->volume, origin, inv, best, t)) continue;
    stack.clear();
    stack.push_back({tree.m_root, t});
    while (!stack.empty()) {
      Entry e = stack.back();
      stack.pop_back();
      // best may have shrunk since this entry was pushed.
      if (e.t > best) continue;
      const btDbvtNode* n = e.node;
      if (n->isleaf()) {
        Collider* c = ColliderOf(static_cast<const btDbvtProxy*>(n->data));
        if (!Eligible(c, layerMask, hitTriggers)) continue;
        if (ignore && c->gameObject()->transform.IsChildOf(ignore)) continue;
        Vec3 normal;
        // The ray can enter a box yet miss the shape inside, or meet it beyond the limit.
        if (!c->IntersectRay(origin, dir, t, normal) || t > maxDistance) continue;
        // best is not lowered in this mode, so no farther hit is pruned.
        if (all) {
          all->push_back({c, origin + dir * t, normal, t});
        } else if (!found || t < best) {
          bestHit = {c, origin + dir * t, normal, t};
          best = t;
          found = true;
        }
        continue;
      }
      float ta, tb;
      bool ha = SlabEntry(n->childs[0]->volume, origin, inv, best, ta);
      bool hb = SlabEntry(n->childs[1]->volume, origin, inv, best, tb);
      // Nearer child on top.
      if (ha && hb) {
        if (ta < tb) {
          stack.push_back({n->childs[1], tb});
          stack.push_back({n->childs[0], ta});
        } else {
          stack.push_back({n->childs[0], ta});
          stack.push_back({n->childs[1], tb});
        }
      } else if (ha) {
        stack.push_back({n->childs[0], ta});
      } else if (hb) {
        stack.push_back({n->childs[1], tb});
      }
    }
  }
  if (all) {
    std::sort(all->begin(), all->end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return !all->empty();
  }
  if (found && nearest) *nearest = bestHit;
  return found;
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
  // Rejects a negative or NaN radius; a radius of 0 is allowed and tests a single point.
  if (colliders_.empty() || !(radius >= 0)) return;
  struct Callback : btBroadphaseAabbCallback {
    Vec3 centre;
    float r2;
    int mask;
    bool triggers;
    bool firstOnly;
    std::vector<Collider*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
      // Checked on every call, so firstOnly yields at most one collider even if the walk goes on
      // after a false result.
      if (firstOnly && !out->empty()) return false;
      Collider* c = ColliderOf(proxy);
      if (!Eligible(c, mask, triggers)) return true;
      Vec3 q = c->ClosestPointWorld(centre);
      if (glm::dot(q - centre, q - centre) <= r2) out->push_back(c);
      return true;
    }
  } cb;
  cb.centre = centre;
  cb.r2 = radius * radius;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.firstOnly = firstOnly;
  cb.out = &out;
  // The sphere's bounding box only picks candidates, and process drops those near its corners:
  // with radius 1, a closest point at offset (0.9, 0.9, 0) gives 1.62 > 1.
  world()->getBroadphase()->aabbTest(Bt(centre - Vec3(radius)), Bt(centre + Vec3(radius)), cb);
}

void PhysicsWorld::Reset() {
  // With the pairs forgotten, colliders that still touch are reported again on the next step.
  pairs_.clear();
  for (auto& r : dirty_)
    if (Collider* c = r.get()) c->queuedDirty_ = false;
  dirty_.clear();
  if (colliders_.empty()) Build();
  syncedClock_ = 0;
}

}  // namespace engine
