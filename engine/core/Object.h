#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class Object : public Lifetime {
 public:
  // Creates an object in the active scene, or under parent (and in its scene).
  static Object* Create(std::string name = "Object", Transform* parent = nullptr);
  // Destroyed at the end of this frame, or after delay seconds of scaled time.
  static void Destroy(Object* o, float delay = 0);
  static void Destroy(Component* c);
  // Moves the object's root to the scene that survives scene changes.
  static void DontDestroyOnLoad(Object* o);
  // Active objects of every loaded scene.
  static Object* Find(std::string_view name);
  static Object* FindWithTag(std::string_view tag);
  static std::vector<Object*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  ~Object();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene* scene() const { return scene_; }
  // Marked for destruction at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  // Bumped whenever the object leaves the active hierarchy; routines started before stop.
  unsigned activationEpoch() const { return activationEpoch_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->frameHooks_ = Component::FrameHooksOf<T>();
    Attach(std::move(c));
    return raw;
  }
  // By registered type name; null if unknown.
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform.children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // When the object joined its scene: a scene's objects() are in this order.
  uint64_t sceneOrder() const { return sceneOrder_; }

  // Internal: used by the scene and the content loader.
  void OnParentChanged();
  void MoveToScene(Scene* s);
  // While constructing, components are not woken; content sets their fields first.
  void BeginConstruction() { constructing_ = true; }
  void EndConstruction();

 private:
  friend class Scene;
  friend class Component;
  friend class Engine;
  Object() = default;
  void Attach(std::unique_ptr<Component> c);
  void Wake(Component* c);
  void RefreshActive(bool parentActive);
  void DestroyNow();
  void RemoveComponent(Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform.children())
      ch->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  uint64_t sceneOrder_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool constructing_ = false;
  unsigned activationEpoch_ = 0;
};

// Every loaded scene, for Find*.
std::vector<Scene*> LoadedScenes();

}  // namespace engine

#include "engine/core/Object-inl.h"
