/*
 * Creates, activates, moves and destroys scene objects along with the components they own. Attach,
 * EndConstruction and RefreshActive all lead to Wake, which calls Awake once and OnEnable when the
 * component may run. Destroy only queues work with the engine, while DestroyNow and
 * RemoveComponent tear down at once: OnDisable, OnDestroy, Kill, unregister, then release of the
 * memory. The flags awoken_ and enabledCalled_ pair these callbacks, so a component that never
 * woke gets no OnDestroy.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Object* Object::Create(std::string name, Transform* parent) {
  Scene* s = parent ? parent->gameObject()->scene() : Engine::ActiveScene();
  Object* o = s->NewObject(std::move(name));
  if (parent) {
    o->transform.SetParent(parent, false);
  }
  return o;
}

Object::~Object() {
  // Components are destroyed with their object; the engine has already unregistered them.
  components_.clear();
}

void Object::Destroy(Object* o, float delay) {
  if (!o || !o->IsAlive()) return;
  // Zero and negative delays both pass -1 in place of a due time.
  Engine::QueueDestroy(o, delay > 0 ? Time::time + delay : -1.0);
}

void Object::Destroy(Component* c) {
  if (c && c->IsAlive()) Engine::QueueDestroy(c);
}

void Object::DontDestroyOnLoad(Object* o) {
  if (!o) return;
  // Moves the whole tree from its root, because a child has to share its root's scene.
  Object* root = o->transform.root()->gameObject();
  root->MoveToScene(Engine::PersistentScene());
}

void Object::MoveToScene(Scene* s) {
  if (scene_ == s) return;
  // self owns this object between the two scenes; the children follow one by one below.
  auto self = scene_->Release(this);
  if (self) s->Adopt(std::move(self));
  for (Transform* c : transform.children()) c->gameObject()->MoveToScene(s);
}

Object* Object::Find(std::string_view name) {
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (o->activeInHierarchy() && !o->destroying_ && o->name == name) return o.get();
  return nullptr;
}

Object* Object::FindWithTag(std::string_view tag) {
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (o->activeInHierarchy() && !o->destroying_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<Object*> Object::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<Object*> out;
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (o->activeInHierarchy() && !o->destroying_ && o->tag == tag) out.push_back(o.get());
  return out;
}

Component* Object::AddComponent(std::string_view typeName) {
  const ComponentType* t = TypeRegistry::Find(typeName);
  if (!t) return nullptr;
  return t->add(this);
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  Engine::Register(raw);
  // During construction waking waits for EndConstruction, so the first Awake finds all the
  // components already attached.
  if (!constructing_ && activeInHierarchy_) Wake(raw);
}

void Object::Wake(Component* c) {
  // An attach, a construction's end and an activation all pass here; an enable is the other way
  // a component becomes startable (Component::SetEnabled).
  Engine::StartsDue();
  if (!c->awoken_) {
    // Set before the call, so that a Wake reached from inside Awake doesn't run it again.
    c->awoken_ = true;
    c->Awake();
  }
  // Tested after Awake, which may have disabled or destroyed the component or deactivated its
  // object.
  if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->destroying_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Object::EndConstruction() {
  // Cleared first, so a component added by an Awake below is woken in Attach; when the loop
  // reaches it, its flags stop a second call.
  constructing_ = false;
  if (!activeInHierarchy_) return;
  // Index loop: Awake may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Wake checks destroying_ only for OnEnable and would still call Awake, so the test is needed
    // here.
    if (!c->destroying_) Wake(c);
  }
}

// Sets the object's own switch only. Under an inactive parent the object stays inactive until the
// parent is activated; a root counts as having an active parent.
void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform.parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void Object::OnParentChanged() {
  Transform* p = transform.parent();
  // A child lives in its root's scene: under a survivor it survives, under a level object it
  // goes with the level.
  if (p && p->gameObject()->scene_ != scene_) MoveToScene(p->gameObject()->scene_);
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!now) {
      // Advances on each deactivation, not on activation.
      ++activationEpoch_;
      for (auto& c : components_)
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
    } else if (!constructing_) {
      // Indexed with size() read each time, since Awake may add components and move the vector's
      // storage.
      for (size_t i = 0; i < components_.size(); ++i) Wake(components_[i].get());
    }
  }
  // Copy: handlers may reparent.
  auto kids = transform.children();
  for (Transform* ch : kids) ch->gameObject()->RefreshActive(activeInHierarchy_);
}

// Runs the full teardown for one component. The erase at the end deletes c, so callers must not
// use the pointer afterwards.
void Object::RemoveComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->Kill();
  Engine::Unregister(c);
  auto it = std::find_if(components_.begin(), components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

void Object::DestroyNow() {
  if (!IsAlive()) return;
  destroying_ = true;
  // Children first, so a child's OnDestroy still sees its parent.
  while (!transform.children().empty()) transform.children().back()->gameObject()->DestroyNow();
  // Two passes: every enabled component gets OnDisable before the first OnDestroy, and destroying_
  // keeps Wake from enabling one again in between.
  for (auto& c : components_) {
    c->destroying_ = true;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& c : components_) {
    if (c->awoken_) c->OnDestroy();
    c->Kill();
    Engine::Unregister(c.get());
  }
  Kill();
  // Must come before the release below, or the parent would keep a pointer to a deleted transform.
  if (Transform* p = transform.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform), sib.end());
    transform.parent_ = nullptr;
  }
  Scene* s = scene_;
  auto self = s->Release(this);  // deletes this at the end of the statement
}

}  // namespace engine
