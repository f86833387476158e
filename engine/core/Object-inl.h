#pragma once
// Template bodies that need the whole of Object and Scene. The end of Object.h includes this
// file; it is not meant to be included on its own.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  const auto& list = Engine::ComponentsOfType(typeids::AskedOf<std::remove_cv_t<T>>());
  for (Scene* s : {Engine::ActiveScene(), Engine::PersistentScene()})
    for (Component* c : list) {
      const Object* o = c->gameObject();
      if (o->scene() == s && !o->IsDestroying() && (includeInactive || o->activeInHierarchy()))
        return ComponentCast<T>(c);
    }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  // The engine keeps each asked type's components in scene order: one pass per loaded scene.
  const auto& list = Engine::ComponentsOfType(typeids::AskedOf<std::remove_cv_t<T>>());
  for (Scene* s : {Engine::ActiveScene(), Engine::PersistentScene()})
    for (Component* c : list) {
      const Object* o = c->gameObject();
      if (o->scene() != s || o->IsDestroying() || !(includeInactive || o->activeInHierarchy()))
        continue;
      out.push_back(ComponentCast<T>(c));
    }
  return out;
}

}  // namespace engine
