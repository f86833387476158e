#pragma once
// Casts from a component to a type code asks for (its class, a base class or an interface) by
// type id rather than by RTTI. Every component class gets a slot from the TypeRegistry when its
// first instance is attached; every asked type gets an id and a table of offsets by slot. The
// first cast of a (component class, asked type) pair runs dynamic_cast once and keeps the
// pointer offset, which is the same for every instance of the class; later casts are a lookup.
#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace typeids {

inline constexpr int32_t kUnknown = INT32_MIN;   // not probed yet
inline constexpr int32_t kNone = INT32_MIN + 1;  // not of the asked type

// A type code asks about.
struct Asked {
  int id;
  int32_t (*probe)(Component*);  // kNone, or where T lies in the component, by dynamic_cast
  std::vector<int32_t> offsets;  // by component class slot
};

int NextAskedId();
// The slow path: probes c's class once and remembers the answer.
int32_t Resolve(Asked& a, Component* c);

template <class T>
int32_t Probe(Component* c) {
  T* t = dynamic_cast<T*>(c);
  if (!t) return kNone;
  return static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
}

template <class T>
Asked& AskedOf() {
  static Asked a{NextAskedId(), &Probe<T>, {}};
  return a;
}

inline int32_t OffsetIn(Asked& a, Component* c) {
  uint32_t slot = c->typeSlot();
  if (slot < a.offsets.size()) {
    int32_t o = a.offsets[slot];
    if (o != kUnknown) return o;
  }
  return Resolve(a, c);
}

}  // namespace typeids

// c as a T, or null: what dynamic_cast<T*>(c) gives, for an attached component.
template <class T>
T* ComponentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    int32_t o = typeids::OffsetIn(typeids::AskedOf<U>(), c);
    if (o == typeids::kNone) return nullptr;
    return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + o);
  }
}

// Whether c is a T.
template <class T>
bool IsA(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>)
    return c != nullptr;
  else
    return c && typeids::OffsetIn(typeids::AskedOf<std::remove_cv_t<T>>(), c) != typeids::kNone;
}

}  // namespace engine
