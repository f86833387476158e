#pragma once
// Template bodies that need the whole of Object and Scene. The end of Object.h includes this
// file; it is not meant to be included on its own.
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (!o->IsDestroying() && (includeInactive || o->activeInHierarchy()))
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

}  // namespace engine
