#pragma once
// Base of every behaviour attached to an Object. The engine calls the hooks in the frame order
// Start (once, before the first Update), FixedUpdate, Update, LateUpdate; inactive objects get
// none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class Collider;
class FieldVisitor;

class Component : public Lifetime {
 public:
  virtual ~Component() = default;

  Object* gameObject() const { return object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Serializable fields, declared once: v("speed", speed); v("target", target);
  virtual void Fields(FieldVisitor& /*v*/) {}

  // Timed routines owned by this component; they stop when it is destroyed or its object is
  // deactivated. The routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Defined with Object (engine/core/Object-inl.h): include Object.h to call it.
  template <class T>
  T* GetComponent() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  // The class's slot in the type tables (engine/core/ComponentCast.h); kNoSlot until attached.
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  uint32_t typeSlot() const { return typeSlot_; }
  // Attach order, for the engine's per-type lists.
  uint64_t attachOrder() const { return attachOrder_; }

  // Which per-frame hooks a component type overrides; the engine calls only those, so the many
  // components that have none (meshes, colliders, markers) cost the frame nothing.
  enum FrameHook : unsigned char { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
  template <class T>
  static constexpr unsigned char FrameHooksOf() {
    using Hook = void (Component::*)();
    unsigned char h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) h |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) h |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) h |= kFixedUpdate;
    return h;
  }

 private:
  friend class Object;
  friend class Scene;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable owed
  unsigned char frameHooks_ = kUpdate | kLateUpdate | kFixedUpdate;
  size_t slot_ = static_cast<size_t>(-1);
  size_t tickSlot_ = static_cast<size_t>(-1);   // in the engine's list of per-frame components
  size_t startSlot_ = static_cast<size_t>(-1);  // in its list of those still to Start
  uint32_t typeSlot_ = kNoSlot;
  uint64_t attachOrder_ = 0;
};

}  // namespace engine
