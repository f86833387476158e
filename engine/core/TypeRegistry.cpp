#include "engine/core/TypeRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {
struct Tables {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> byType;
};
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

void TypeRegistry::Add(ComponentType t) {
  T().byType[t.type] = t.name;
  std::string key = t.name;
  T().byName.insert_or_assign(key, std::move(t));
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
  auto it = T().byName.find(name);
  return it == T().byName.end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::Find(const std::type_info& t) {
  auto it = T().byType.find(std::type_index(t));
  return it == T().byType.end() ? nullptr : Find(it->second);
}

const std::string& TypeRegistry::NameOf(const Component& c) {
  static const std::string empty;
  auto it = T().byType.find(std::type_index(typeid(c)));
  return it == T().byType.end() ? empty : it->second;
}

}  // namespace engine
