#pragma once
// A character moved over the navmesh by the crowd: path finding to a destination, steering,
// avoidance of other agents, and its transform written back each crowd step (see NavMesh.h for
// when that runs).
//
// Enabled agents on active objects are in the crowd; disabling the component or deactivating the
// object takes the agent out at once, drops its path and leaves the transform alone. Enabling it
// again snaps the transform to the nearest mesh point. Agents that exist before the mesh is baked
// join when it is (a destination set meanwhile is kept). Moving the transform of an agent by hand
// teleports it (to the nearest mesh point) and keeps its destination.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // maximum speed, m/s
  float acceleration = 8;      // m/s²
  float angularSpeed = 120;    // degrees per second the transform turns towards the velocity
  float stoppingDistance = 0;  // stops when the remaining path is this short
  float radius = 0.5f;         // for avoidance between agents
  float height = 2;            // for avoidance between agents
  bool updateRotation = true;  // turn the transform towards the velocity
  bool isStopped = false;      // halts (keeping the path) while set

  void Fields(FieldVisitor& v) override;

  // False when the point is far from the mesh or the agent is disabled.
  bool SetDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  void ResetPath();
  // Moves by offset at once, kept on the mesh (it slides along edges).
  void Move(const Vec3& offset);
  // Puts the agent at the mesh point nearest to position and drops its path.
  bool Warp(const Vec3& position);

  // Length of the path still to run (straight-line distance while the path is pending, 0 with no
  // destination, infinity when no path could be found).
  float remainingDistance() const;
  Vec3 velocity() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // A path was found but it ends short of the destination (unreachable).
  bool isPathPartial() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~NavMeshAgent() override;

 private:
  friend class NavMesh;
  bool Join();   // into the crowd at the mesh point nearest to the transform
  void Leave();  // out of the crowd
  void Halt();   // drops the crowd's target and velocity
  void RequestTarget();
  void BeforeStep();
  void AfterStep(float dt);
  void SyncParams(bool force);
  bool WantsAvoidance() const;
  void WriteTransform(const Vec3& pos);

  int crowdIndex_ = -1;
  Vec3 destination_{0, 0, 0};
  Vec3 target_{0, 0, 0};   // destination snapped to the mesh
  Vec3 pathEnd_{0, 0, 0};  // where the path ended on arrival
  bool hasDestination_ = false;
  bool requestPending_ = false;  // destination set while out of the crowd
  bool failed_ = false;
  bool arrived_ = false;
  Vec3 lastWritten_{0, 0, 0};
  unsigned long long joinTriedVersion_ = ~0ull;
  int joinTriedBake_ = -1;
  bool warnedOffMesh_ = false;
  bool warnedMove_ = false;
  // Parameters last given to the crowd.
  float sentSpeed_ = -1, sentAccel_ = -1, sentRadius_ = -1, sentHeight_ = -1;
  bool sentAvoid_ = false;
};

}  // namespace engine
