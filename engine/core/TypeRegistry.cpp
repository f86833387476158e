#include "engine/core/TypeRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/ComponentCast.h"

namespace engine {
namespace {
struct Tables {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> byType;
  // By the address of the class's type_info: one per class in a program linked as one.
  std::unordered_map<const std::type_info*, uint32_t> slots;
  int askedIds = 0;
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

uint32_t TypeRegistry::SlotOf(const std::type_info& t) {
  auto& slots = T().slots;
  auto [it, fresh] = slots.try_emplace(&t, static_cast<uint32_t>(slots.size()));
  return it->second;
}

namespace typeids {

int NextAskedId() { return T().askedIds++; }

int32_t Resolve(Asked& a, Component* c) {
  uint32_t slot = c->typeSlot();
  // Not attached yet: its class may still be under construction, so nothing is kept.
  if (slot == Component::kNoSlot) return a.probe(c);
  if (slot >= a.offsets.size()) a.offsets.resize(slot + 1, kUnknown);
  int32_t& o = a.offsets[slot];
  if (o == kUnknown) o = a.probe(c);
  return o;
}

}  // namespace typeids
}  // namespace engine
