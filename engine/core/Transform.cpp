/*
 * Stores each node's pose local to its parent and works out world values on demand by walking up
 * the parent chain. The world setters convert their input into the parent's space and pass it to
 * the local setters, which stamp a new version from one shared counter when the value really
 * changes. Comparing versions tells a reader whether a node or an ancestor has moved.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {
namespace {
// Starts above the 0 of an untouched transform, so the first stamp handed out is 2.
unsigned long long g_transformClock = 1;
}

const Life& LifeOf(const Transform* t) { return t->gameObject()->life(); }

void Transform::Touch() { version_ = ++g_transformClock; }

unsigned long long Transform::clock() { return g_transformClock; }

unsigned long long Transform::version() const {
  unsigned long long v = version_;
  // Taking the maximum up the chain means a moved parent need not visit its children: own version
  // 5 under a parent at 9 gives 9. SetParent stamps the child, so leaving a newer parent cannot
  // lower the result.
  for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

// Setting a value it already has changes nothing: no one is told of a move (colliders,
// agents and cached matrices stay as they are).
void Transform::SetLocalPosition(const Vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Normalized before the comparison, so a scaled copy of the current rotation does not normally
  // count as a move.
  Quat n = glm::normalize(q);
  if (n == localRotation_) return;
  localRotation_ = n;
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  Touch();
}

Mat4 Transform::localToWorldMatrix() const {
  // Read right to left: scale first, then rotation, then translation.
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  // Uses rotation only, so scale does not change the length of a direction.
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vec3& d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
  Quat r = math::Euler(e);
  // A world turn multiplies on the left of the world rotation, a local turn on the right of the
  // local one.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = glm::angleAxis(degrees * math::kDeg2Rad, glm::normalize(axis));
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& p, const Vec3& up) {
  Vec3 d = p - position();
  // A target at almost the same point gives no direction, so the rotation stays.
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool stays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before parent_ changes, because it is computed through the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (stays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis where the parent's
    // scale is 0 keeps the world value instead of dividing by zero.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even after the setters: the scale was written directly, and without stays nothing else
  // has stamped the change.
  Touch();
  owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name == head) {
      if (slash == std::string_view::npos) return c;
      // Siblings may share a name, so a failed search below one match goes on to the next.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // The index counts the list without this child, so the new size is a valid position and means
  // last. With three children, SetAsLastSibling passes 3, which is clamped to 2.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at itself, so a transform counts as its own child.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
