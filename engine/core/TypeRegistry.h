#pragma once
// Component types by name, for the content loader. Each folder registers its types once at start
// (see its Module.cpp). It also numbers component classes for casts by type id
// (engine/core/ComponentCast.h).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class Object;

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<Component*(Object*)> add;
};

class TypeRegistry {
 public:
  template <class T>
  static void Register(std::string name);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_info& t);
  // The registered name of a component's type, or "" if unregistered.
  static const std::string& NameOf(const Component& c);
  // A small dense id for a component class (registered or not), for the cast tables.
  static uint32_t SlotOf(const std::type_info& t);

 private:
  static void Add(ComponentType t);
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
template <class T>
void TypeRegistry::Register(std::string name) {
  Add(ComponentType{std::move(name), std::type_index(typeid(T)),
                    [](Object* o) -> Component* { return o->AddComponent<T>(); }});
}
}  // namespace engine
