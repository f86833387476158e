/*
 * Ties a component's transform to an agent in the Detour crowd that the shared state W() holds.
 * BeforeStep joins the crowd where needed, treats a transform moved by hand as a teleport and
 * sends changed parameters; AfterStep detects arrival and writes the crowd's position and heading
 * back. A negative crowdIndex_ means the agent is out of the crowd, and crowd calls that take the
 * index are made only when it is not negative. The query methods combine the destination flags
 * with the crowd's targetState. lastWritten_ links the two step methods: it tells the crowd's own
 * moves from those made by hand.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavInternal.h"

namespace engine {
using nav::F;
using nav::V;
using nav::W;

namespace {
// How far off the mesh an agent or a destination may be and still be placed on it.
const Vec3 kPlaceExtents(2, 4, 2);
const Vec3 kDestinationExtents(4, 8, 4);
// With a stopping distance of 0 the crowd's slow-down never quite ends: stop this close.
constexpr float kArrive = 0.05f;

// Adds up the polyline from the agent through the corners the crowd has computed, which are only
// the next few on a long path. When the last of them is not the path's end, a straight line to the
// corridor's target stands in for the rest, so the result can be shorter than the real path. With
// the agent at x = 0, corners at 3 and 5 and the target at 9, it is 3 + 2 + 4 = 9.
float PathRemaining(const dtCrowdAgent* ag) {
  Vec3 p = V(ag->npos);
  float d = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::distance(p, c);
    p = c;
  }
  // The ncorners test has to come first: with no corners the flag lookup would read index -1.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(p, V(ag->corridor.getTarget()));
  return d;
}
}  // namespace

void NavMeshAgent::Fields(FieldVisitor& v) {
  v("speed", speed);
  v("acceleration", acceleration);
  v("angularSpeed", angularSpeed);
  v("stoppingDistance", stoppingDistance);
  v("radius", radius);
  v("height", height);
  v("updateRotation", updateRotation);
  v("isStopped", isStopped);
}

// The search keeps a repeated Awake from listing the agent twice.
void NavMeshAgent::Awake() {
  auto& list = W().agents;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void NavMeshAgent::OnEnable() {
  // A dirty mesh belongs to geometry that is going away (a scene change): wait for the bake.
  if (W().crowd && !W().dirty) Join();
}

// destination_ keeps its value, but with hasDestination_ cleared a later Join does not request it.
void NavMeshAgent::OnDisable() {
  Leave();
  hasDestination_ = requestPending_ = failed_ = arrived_ = false;
}

void NavMeshAgent::OnDestroy() {
  Leave();
  nav::Unregister(W().agents, this);
}

NavMeshAgent::~NavMeshAgent() { nav::Unregister(W().agents, this); }

// The lower bounds keep a zero or negative field from reaching the crowd. Both ranges scale with
// the radius: 0.5 gives 6 and 15. isStopped only caps the speed at 0, so target and corridor stay
// and the walk goes on once it is cleared.
static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, void* self, bool avoid) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.05f);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                  DT_CROWD_OPTIMIZE_TOPO | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = self;
  return p;
}

// The crowd's avoidance also steers clear of the mesh border, which the bake has already pulled
// in by the agent radius: it brakes agents near walls and keeps them from targets on the border.
// So it is on only while other agents are near and the goal is not.
bool NavMeshAgent::WantsAvoidance() const {
  if (crowdIndex_ < 0) return true;
  const dtCrowdAgent* ag = W().crowd->getAgent(crowdIndex_);
  if (ag->nneis == 0) return false;
  // With a stopping distance of 0 and a radius of 0.5, avoidance goes off within 0 + 1 + 0.5 = 1.5
  // of the goal.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      PathRemaining(ag) < stoppingDistance + 2 * radius + 0.5f)
    return false;
  return true;
}

// Compares the fields with the values last sent, so the crowd is updated only on a change. Join
// passes force because its new crowd agent starts with avoidance off, whatever was sent for the
// previous one. A new field in ParamsOf that may change at run time needs a sent value here too.
void NavMeshAgent::SyncParams(bool force) {
  float effSpeed = isStopped ? 0.0f : speed;
  bool avoid = WantsAvoidance();
  if (!force && effSpeed == sentSpeed_ && acceleration == sentAccel_ && radius == sentRadius_ &&
      height == sentHeight_ && avoid == sentAvoid_)
    return;
  sentAvoid_ = avoid;
  sentSpeed_ = effSpeed;
  sentAccel_ = acceleration;
  sentRadius_ = radius;
  sentHeight_ = height;
  if (crowdIndex_ < 0) return;
  dtCrowdAgentParams p = ParamsOf(*this, this, avoid);
  W().crowd->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::WriteTransform(const Vec3& pos) {
  transform().SetPosition(pos);
  // Reads the position back instead of keeping pos, so that rounding inside the transform does not
  // look like a move by hand in BeforeStep.
  lastWritten_ = transform().position();
}

bool NavMeshAgent::Join() {
  auto& w = W();
  if (crowdIndex_ >= 0) return true;
  if (!w.crowd) return false;
  // Noted before the attempt can fail: BeforeStep tries again only after the transform or the bake
  // has changed, not at each step.
  joinTriedVersion_ = transform().version();
  joinTriedBake_ = w.bakeId;
  Vec3 pos = transform().position(), on;
  if (!nav::Nearest(pos, kPlaceExtents, on)) {
    if (!warnedOffMesh_)
      Log::Warning("NavMeshAgent on '" + gameObject()->name + "': no navmesh near (" +
                   std::to_string(pos.x) + ", " + std::to_string(pos.y) + ", " +
                   std::to_string(pos.z) + "); the agent stays put");
    // Cleared again by a successful join, so a lasting failure warns once.
    warnedOffMesh_ = true;
    return false;
  }
  dtCrowdAgentParams p = ParamsOf(*this, this, false);
  int idx = w.crowd->addAgent(F(on), &p);
  if (idx < 0) {
    if (!warnedOffMesh_) Log::Warning("NavMeshAgent on '" + gameObject()->name + "': crowd full");
    warnedOffMesh_ = true;
    return false;
  }
  // Must be set before SyncParams and RequestTarget, which address the crowd agent through it.
  crowdIndex_ = idx;
  warnedOffMesh_ = false;
  SyncParams(true);
  WriteTransform(nav::OnGround(on));
  // Covers a destination set before the agent was on a mesh as well as one kept through a
  // teleport.
  if (hasDestination_) RequestTarget();
  return true;
}

// The crowd's reset keeps the velocity and lets the agent coast on: stop dead instead, so that it
// ends within its stopping distance.
void NavMeshAgent::Halt() {
  auto& w = W();
  w.crowd->resetMoveTarget(crowdIndex_);
  dtCrowdAgent* ag = w.crowd->getEditableAgent(crowdIndex_);
  // The crowd accelerates from vel towards nvel, so a leftover vel would carry the agent on: from
  // 3.5 at acceleration 8 it needs 3.5² / 16, about 0.77, to come to rest.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
}

// Leaves the destination flags alone, which is how a teleport (Leave, then Join) keeps its goal;
// callers that want the goal dropped clear them themselves.
void NavMeshAgent::Leave() {
  if (crowdIndex_ >= 0 && W().crowd) W().crowd->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
}

// Needs the agent in the crowd. The request is only queued here: the crowd finds the path in later
// updates, and targetState shows how far it has come. With no mesh near the destination the agent
// halts instead of walking on to its former target.
void NavMeshAgent::RequestTarget() {
  auto& w = W();
  requestPending_ = false;
  arrived_ = false;
  Vec3 t;
  dtPolyRef ref = nav::Nearest(destination_, kDestinationExtents, t);
  if (!ref) {
    failed_ = true;
    Halt();
    return;
  }
  failed_ = false;
  target_ = t;
  w.crowd->requestMoveTarget(crowdIndex_, ref, F(t));
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!isActiveAndEnabled()) return false;
  nav::Ready();
  destination_ = target;
  hasDestination_ = true;
  arrived_ = failed_ = false;
  if (crowdIndex_ < 0) Join();
  // Still off the mesh: the destination is stored although the result is false, and Join requests
  // it later.
  if (crowdIndex_ < 0) {
    requestPending_ = true;  // sent once the agent is on a mesh
    return false;
  }
  RequestTarget();
  return !failed_;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = requestPending_ = failed_ = arrived_ = false;
  if (crowdIndex_ >= 0) Halt();
}

void NavMeshAgent::Move(const Vec3& offset) {
  if (!isActiveAndEnabled()) return;
  auto& w = W();
  nav::Ready();
  if (crowdIndex_ < 0) Join();
  if (crowdIndex_ < 0) {
    if (!warnedMove_)
      Log::Warning("NavMeshAgent on '" + gameObject()->name + "': Move with no navmesh under it");
    warnedMove_ = true;
    return;
  }
  dtCrowdAgent* ag = w.crowd->getEditableAgent(crowdIndex_);
  // An agent in another state, such as crossing an off-mesh link, is being moved by the crowd
  // itself.
  if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  Vec3 to = V(ag->npos) + offset;
  ag->corridor.movePosition(F(to), w.query, &w.filter);
  // The corridor decides where the move ended, at a mesh edge for instance; npos must match it, or
  // the next step would start from a point the corridor does not hold.
  dtVcopy(ag->npos, ag->corridor.getPos());
  WriteTransform(nav::OnGround(V(ag->npos)));
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!isActiveAndEnabled() || !nav::Ready()) return false;
  Vec3 on;
  // Looked up before anything changes, so a failed warp leaves the agent and its path as they
  // were.
  if (!nav::Nearest(position, kPlaceExtents, on)) return false;
  Leave();
  // Cleared before Join, which would otherwise request the old destination again.
  hasDestination_ = requestPending_ = failed_ = arrived_ = false;
  transform().SetPosition(on);
  return Join();
}

void NavMeshAgent::BeforeStep() {
  auto& w = W();
  if (!isActiveAndEnabled()) {
    Leave();
    return;
  }
  if (crowdIndex_ < 0) {
    if (joinTriedBake_ != w.bakeId || joinTriedVersion_ != transform().version()) Join();
    return;
  }
  // Moved by hand since the last step: teleport, keeping the destination.
  Vec3 pos = transform().position();
  Vec3 d = pos - lastWritten_;
  // Squared length: moves under 0.001 do not count as made by hand.
  if (glm::dot(d, d) > 1e-6f) {
    Leave();
    if (!Join()) return;
  }
  SyncParams(false);
  if (arrived_ && hasDestination_) {
    // Pushed away by others after arriving: walk back.
    const dtCrowdAgent* ag = w.crowd->getAgent(crowdIndex_);
    // The extra radius keeps small nudges from restarting the walk: with stopping distance 0 and
    // radius 0.5 the agent must be more than 0.55 away.
    if (glm::distance(V(ag->npos), pathEnd_) > std::max(stoppingDistance, kArrive) + radius)
      RequestTarget();
  }
}

void NavMeshAgent::AfterStep(float dt) {
  auto& w = W();
  if (crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = w.crowd->getAgent(crowdIndex_);
  if (!ag || !ag->active) return;
  if (hasDestination_ && !arrived_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        PathRemaining(ag) <= std::max(stoppingDistance, kArrive)) {
      pathEnd_ = V(ag->corridor.getTarget());  // short of target_ on a partial path
      // This also resets targetState, so from here on arrived_ is what the query methods go by.
      Halt();
      arrived_ = true;
      if (stoppingDistance < kArrive) {
        // Asked to stop on the point itself: step the last centimetres.
        dtCrowdAgent* e = w.crowd->getEditableAgent(crowdIndex_);
        e->corridor.movePosition(F(pathEnd_), w.query, &w.filter);
        dtVcopy(e->npos, e->corridor.getPos());
      }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      failed_ = true;
    }
  }
  Vec3 pos = nav::OnGround(V(ag->npos));
  Vec3 d = pos - lastWritten_;
  // An agent at rest leaves its transform untouched.
  if (glm::dot(d, d) > 1e-12f) WriteTransform(pos);
  if (updateRotation && dt > 0 && !arrived_) {
    Vec3 v(ag->vel[0], 0, ag->vel[2]);
    // Squared speed: below 0.1 the direction is too unsteady to turn to. At 120 degrees per second
    // a step of 1/60 s turns by at most 2 degrees.
    if (glm::dot(v, v) > 0.01f) {
      Quat want = math::LookRotation(v);
      transform().SetRotation(math::RotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
  }
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  if (failed_) return std::numeric_limits<float>::infinity();
  if (crowdIndex_ < 0 || requestPending_)
    return glm::distance(transform().position(), destination_);
  const dtCrowdAgent* ag = W().crowd->getAgent(crowdIndex_);
  // Has to precede the targetState test, since Halt has already dropped the crowd's target on
  // arrival.
  if (arrived_) return glm::distance(V(ag->npos), pathEnd_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(V(ag->npos), target_);
  return PathRemaining(ag);
}

Vec3 NavMeshAgent::velocity() const {
  if (crowdIndex_ < 0) return Vec3(0);
  return V(W().crowd->getAgent(crowdIndex_)->vel);
}

bool NavMeshAgent::hasPath() const {
  if (!hasDestination_ || failed_) return false;
  if (arrived_) return true;
  if (crowdIndex_ < 0 || requestPending_) return false;
  return W().crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
  if (!hasDestination_ || failed_ || arrived_) return false;
  if (crowdIndex_ < 0 || requestPending_) return true;
  unsigned char s = W().crowd->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::isPathPartial() const {
  // hasPath is also true for an arrived agent that has left the crowd after a failed rejoin, hence
  // the index check.
  return hasPath() && crowdIndex_ >= 0 && W().crowd->getAgent(crowdIndex_)->partial;
}

}  // namespace engine
